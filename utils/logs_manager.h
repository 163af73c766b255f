#pragma once
// The game's log lines. Every line starts with two spaces, the real seconds since the app
// started and two spaces, and goes both to the engine log (ark::log) and to the crash-report
// log, so a report carries what happened before it.
#include "platform/log.h"
#include "utils/message_text.h"

#include <cstddef>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vennic::Utils::Logs {

class LogsManager {
  public:
    static constexpr std::string_view NEW_LINE = "\n";
    static constexpr std::string_view DEVIDER = "  ||  ";

    /// Each message's text followed by NEW_LINE, as information.
    template <class... M>
    static void Log(const M&... messages) {
        Write(ark::log::Level::Info, Lines(messages...));
    }

    /// Each message's text followed by NEW_LINE, as an error.
    template <class... M>
    static void LogError(const M&... messages) {
        Write(ark::log::Level::Error, Lines(messages...));
    }

    /// The messages' texts joined by DEVIDER on one line, as information.
    template <class... M>
    static void LogInLine(const M&... messages) {
        std::string text;
        bool first = true;
        ((text += first ? "" : DEVIDER, text += MessageText(messages), first = false), ...);
        Write(ark::log::Level::Info, text);
    }

    /// A caught failure with the class it was caught in and what was being done, as an error.
    /// If the text itself cannot be made, the part made so far is written with a note saying so.
    template <class C, class P>
    static void LogException(const C& className, const P& prependMessage,
                             const std::exception& failure) {
        std::string text;
        try {
            text += MessageText(className);
            text += DEVIDER;
            text += MessageText(prependMessage);
            text += NEW_LINE;
            text += "Message: " + std::string(failure.what()) + std::string(NEW_LINE);
            text += "StackTrace: " + StackTraceOf(failure) + std::string(NEW_LINE);
            text += "In side Try Block: " + std::string(NEW_LINE) + std::string(NEW_LINE);
        } catch (...) {
            text += "In side catch Block: " + std::string(NEW_LINE) + std::string(NEW_LINE);
        }
        Write(ark::log::Level::Error, text);
    }

    /// Every key and value of a map-like range, in its own order, as information.
    template <class P, class Map>
    static void LogDictionary(const P& prependMessage, const Map* dictionary) {
        if (dictionary == nullptr) {
            Log(MessageText(prependMessage) + " " + " LogDictionary dictionary is null");
            return;
        }
        std::string text = MessageText(prependMessage) + " " + " == " + "\n";
        for (const auto& [key, value] : *dictionary)
            text += "Key: " + MessageText(key) + " || Value:" + MessageText(value);
        Log(text);
    }
    template <class P, class Map>
    requires(!std::is_pointer_v<Map>) static void LogDictionary(const P& prependMessage,
                                                                const Map& dictionary) {
        LogDictionary(prependMessage, &dictionary);
    }
    template <class P>
    static void LogDictionary(const P& prependMessage, std::nullptr_t) {
        Log(MessageText(prependMessage) + " " + " LogDictionary dictionary is null");
    }

    /// Each item on its own line, then all of them on one line, as information.
    template <class P, class List>
    static void LogList(const P& prependMessage, const List* list) {
        if (list == nullptr) {
            Log(MessageText(prependMessage) + " LogDictionary dictionary is null");
            return;
        }
        const std::string prepend = MessageText(prependMessage);
        for (const auto& item : *list) LogInLine(prepend + "  item:" + MessageText(item));
        std::string text = prepend + " == " + "\n";
        for (const auto& item : *list) text += ", " + MessageText(item);
        Log(text);
    }
    template <class P, class List>
    requires(!std::is_pointer_v<List>) static void LogList(const P& prependMessage,
                                                           const List& list) {
        LogList(prependMessage, &list);
    }
    template <class P>
    static void LogList(const P& prependMessage, std::nullptr_t) {
        Log(MessageText(prependMessage) + " LogDictionary dictionary is null");
    }

    /// Logs "Method: {0}  - " and a method name for the caller and, when `getStackFrame` is
    /// set, the two functions above it on the call stack, each line after `message`. The
    /// caller's name is exact; the others are read from the stack as far as the binary's
    /// symbols allow.
    static void LogMethodName(std::string_view message = {}, bool getStackFrame = true,
                              std::source_location caller = std::source_location::current());

    /// The prefix every line starts with: two spaces, the seconds since start, two spaces.
    static std::string LinePrefix();

  private:
    template <class... M>
    static std::string Lines(const M&... messages) {
        std::string text;
        ((text += MessageText(messages), text += NEW_LINE), ...);
        return text;
    }
    static std::string StackTraceOf(const std::exception& failure);
    static void Write(ark::log::Level level, std::string_view body);
};

}  // namespace Vennic::Utils::Logs
