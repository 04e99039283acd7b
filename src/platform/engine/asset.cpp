/*
 * Gives each new asset the next number of one shared counter as its id.
 */
#include "platform/engine/asset.h"

#include "platform/core/global.h"

namespace lm::engine {
namespace {

Global<qint64> assetCount;

} // namespace

Asset::Asset() : _id(QString::number(++*assetCount)) {}

} // namespace lm::engine
