#pragma once

#include "platform/core/callback.h"

#include <QByteArray>
#include <QString>

/// File work that is spread over turns of the loop, so that frames go on. A job holds itself until it ends with exactly
/// one of `done` and `failed`; nothing is called before the starting call has returned. Progress is a fraction.
namespace lm::runtime {

void readInBackground(const QString& path, Callback<QByteArray> done, Callback<QString> failed,
                      Callback<double> progress = {});

/// Copies a file, or a folder with its content. Without `overwrite` it fails when something is at `to`; with it, files
/// of the same names are replaced.
void copyInBackground(const QString& from, const QString& to, bool overwrite, Callback<> done, Callback<QString> failed,
                      Callback<double> progress = {});

} // namespace lm::runtime
