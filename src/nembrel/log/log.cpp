/*
 * Hands each log message to the registered sinks through a single hub, made on demand. `_sinks`
 * and `_lists` run in parallel: the list at an index belongs to the sink at that index, so both
 * must be changed together. A message is first queued in each list, and then the sinks are told to
 * deliver. Sinks are found by comparing the instances that the factory returns, not their names.
 */
#include "nembrel/log/log.h"

#include "nembrel/log/loggers/loggers.h"
#include "platform/core/global.h"

#include <QtDebug>

namespace lm::nembrel {
namespace {

Global<Ref<Log>> hub;
Global<QStringList> traced;

} // namespace

void trace(const QString& text) {
    // Without `noquote`, Qt would put the text in quotes and escape its special characters.
    qDebug().noquote() << text;
    traced->append(text);
}

const QStringList& traceLines() {
    return traced;
}

Log& Log::getInstance() {
    if (!*hub)
        hub = make<Log>();
    return **hub;
}

bool Log::exists() {
    return *hub != nullptr;
}

void Log::addMessage(const QString& message, double level, const QString& className, const QString& fileName,
                     double line) {
    getInstance().add(Message::create(message, level, className, fileName, line));
}

void Log::addMessage(const QString& message, const QString& className, const QString& fileName, double line) {
    // Passing a level selects the overload with five parameters, so this does not call itself.
    addMessage(message, DEBUG, className, fileName, line);
}

void Log::add(const Ref<Message>& message) {
    for (const auto& list : _lists) {
        // With a size of 20 and 20 messages waiting, the list grows to 21 and its oldest message
        // is dropped.
        list->push_back(message);
        // One message out per message in, so a list longer than a newly lowered size keeps its length.
        if (int(list->size()) > _bufferSize)
            list->pop_front();
    }
    // The copy keeps the loop valid if a sink adds or removes loggers while delivering; the bound
    // on `_lists` is read afresh each round.
    const auto sinks = _sinks;
    for (std::size_t i = 0; i < sinks.size() && i < _lists.size(); ++i)
        sinks[i]->valueChanged({ChangeEvent::VALUE_CHANGED, _lists[i].get()});
}

bool Log::addLogger(const QString& name) {
    // An unknown name yields the socket sink, so adding one after that sink is registered returns
    // false.
    const auto sink = LoggerFactory::createLogger(name);
    Log& log = getInstance();
    if (std::ranges::find(log._sinks, sink) != log._sinks.end())
        return false;
    log._sinks.push_back(sink);
    // Held by pointer, so a list got from `getMessages` stays at its address when the vector
    // grows; `removeLogger` destroys it.
    log._lists.push_back(std::make_unique<MessageList>());
    return true;
}

bool Log::removeLogger(const QString& name) {
    // Asked first, because `getInstance` would create the hub.
    if (!exists())
        return false;
    const auto sink = LoggerFactory::createLogger(name);
    Log& log = getInstance();
    const auto found = std::ranges::find(log._sinks, sink);
    if (found == log._sinks.end())
        return false;
    // Taken before the erase, which invalidates `found`.
    const auto index = found - log._sinks.begin();
    log._sinks.erase(found);
    log._lists.erase(log._lists.begin() + index);
    return true;
}

Ref<ILogger> Log::getLogger(const QString& name) {
    return LoggerFactory::createLogger(name);
}

MessageList* Log::getMessages(const QString& name) {
    if (!exists())
        return nullptr;
    const auto sink = LoggerFactory::createLogger(name);
    Log& log = getInstance();
    const auto found = std::ranges::find(log._sinks, sink);
    return found == log._sinks.end() ? nullptr : log._lists[found - log._sinks.begin()].get();
}

Ref<ILogger> LoggerFactory::createLogger(const QString& name) {
    // The comparison is case-sensitive, so a name in the wrong case falls through to the last
    // return.
    if (name == OldSocketLogger::LOGGER_NAME)
        return OldSocketLogger::getInstance();
    if (name == SocketLogger::LOGGER_NAME)
        return SocketLogger::getInstance();
    if (name == SOSLogger::LOGGER_NAME)
        return SOSLogger::getInstance();
    if (name == TraceLogger::LOGGER_NAME)
        return TraceLogger::getInstance();
    if (name == MSGLogger::LOGGER_NAME)
        return MSGLogger::getInstance();
    if (name == ZephyrLogger::LOGGER_NAME)
        return ZephyrLogger::getInstance();
    return SocketLogger::getInstance();
}

} // namespace lm::nembrel
