#pragma once
// The script host: one JavaScript engine (QJSEngine) that runs shape scripts.
//
// Objects are added by name; a script reaches their Q_INVOKABLE methods and
// their properties under that name. The object added as "this" has its
// members installed on the global object as well, so that `this.AddDimFloat`
// (in a function called without a receiver `this` is the global object) and
// a bare `AddDimFloat` both reach it.
//
// Every failure of a script (a syntax error, a run-time error, a function the
// script does not define, a run stopped by the time limit) becomes an
// EScriptError carrying the script's message, the file name and the line. The
// engine stays usable after an error. What a script threw is read under the
// time limit as well (its message may be a getter that never returns).
//
// Scripts get the standard ECMAScript objects only: no file, process or
// network objects, no console, no module loading. Two kinds of built-ins
// recurse on the native stack without the engine's depth check, so that a
// deeply nested value crashes the process: Array join/toString/
// toLocaleString/flat are replaced by versions written in script (bounded by
// the engine's call depth), and Proxy is not offered (shape scripts have no
// use for it). The engine's own limits (QV4_JS_MAX_STACK_SIZE,
// QV4_MAX_CALL_DEPTH) are read from the environment when an engine is made;
// Qt 6.4 has no limit on the memory a script allocates.
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QHash>
#include <QVariant>

#include <cstddef>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace pds::host {

// A script failed: compile error, run-time error, missing function or time
// limit. FileName is the name the code was added under ("file:" prefixes
// removed); Line is 1-based, 0 when unknown.
class EScriptError : public std::exception {
public:
    explicit EScriptError(const QString& message, const QString& fileName = QString(), int line = 0);

    const QString& Message() const { return FMessage; }
    const QString& FileName() const { return FFileName; }
    int Line() const { return FLine; }

    // The message with its place: "message (file, line 3)", "message (file)"
    // or just the message.
    QString Text() const;
    // Text() in UTF-8.
    const char* what() const noexcept override { return FWhat.c_str(); }

private:
    QString FMessage;
    QString FFileName;
    int FLine = 0;
    std::string FWhat;
};

class TMScriptHost {
public:
    TMScriptHost();
    ~TMScriptHost();
    TMScriptHost(const TMScriptHost&) = delete;
    TMScriptHost& operator=(const TMScriptHost&) = delete;

    // The scripting language. Only JavaScript ("JScript") is offered; the
    // value is kept for callers that set it.
    QString Language() const { return FLanguage; }
    void SetLanguage(const QString& language) { FLanguage = language; }

    QJSEngine& Engine() { return *FEngine; }

    // Makes `object` reachable from scripts as `name`. The engine never frees
    // it; with `owned` the host frees it when the host is freed, otherwise it
    // stays the caller's and must outlive the host. The name "this" also puts
    // the object's own methods and properties on the global object.
    void AddObject(const QString& name, QObject* object, bool owned);

    // Compiles and runs `code` at the top level (function declarations become
    // global functions). Throws EScriptError on a syntax error or an error of
    // the top-level code, with `fileName` and the line.
    void AddCode(const QString& code, const QString& fileName = QString());

    // Compiles `code` once as a program that StartProgram runs any number of
    // times, each run with top-level variables and functions of its own, so
    // that nothing one run sets is seen by the next. Functions are then found
    // in the running program's scope before the global object. Throws
    // EScriptError on a syntax error, with `fileName` and the line.
    void AddProgram(const QString& code, const QString& fileName = QString());
    // Runs the added program's top-level code in a fresh scope (the scope's
    // functions are reachable even when the top-level code raises). Throws
    // EScriptError like AddCode.
    void StartProgram();
    // Puts the global object back as AddProgram found it: properties a run
    // added are removed, those it changed restored. False when one could not
    // be (a property the script made permanent): the engine then still holds
    // a trace of the run and must not be reused.
    bool ResetGlobals();

    // The global function `name`; an undefined value when the script defines
    // no function of that name.
    QJSValue FindMethod(const QString& name) const;
    bool HasMethod(const QString& name) const { return FindMethod(name).isCallable(); }

    // Calls the global function `name` with `args` and returns its result.
    // Throws EScriptError when the function does not exist, when it raises,
    // or when the run exceeds the time limit.
    QJSValue Run(const QString& name, const QJSValueList& args = {});

    // A script value for a plain value (numbers, strings, booleans; a null
    // QVariant gives null).
    QJSValue Value(const QVariant& value);
    // A script value for an object the script may hold on to; objects without
    // a parent are the engine's to free (automation references made by SR).
    QJSValue Object(QObject* object);

    // The text of a script value (String(value)), converted under the time
    // limit: an object's toString is script code. Throws EScriptError when
    // the conversion fails or runs out of time.
    QString ToText(const QJSValue& value);

    // Longest time one outermost run (AddCode or Run) may take, in
    // milliseconds; 0 (the default) means no limit. A run that exceeds it is
    // stopped and raises EScriptError.
    void SetTimeLimit(int milliseconds);
    int TimeLimit() const { return FTimeLimit; }
    // How much the process may grow during one run with a time limit, in
    // bytes (the engine has no limit of its own): a run that takes more is
    // stopped like one that runs out of time. 0 restores the default.
    static constexpr std::size_t DefaultRunMemoryBytes = std::size_t(1) << 30;
    void SetMemoryLimit(std::size_t bytes);
    std::size_t MemoryLimit() const { return FMemoryLimit; }

    // The messages one outermost run may send to the user or the developer
    // trace (ShowMsg, CAD.ShowMessage, CAD.Cerr), and the length of one.
    static constexpr int MaxMessagesPerRun = 100;
    static constexpr int MaxMessageLength = 100000;
    // Called by a script-callable method before it passes a message on:
    // throws std::runtime_error naming `function` when the running script
    // has sent its share or the text is too long. Nothing is counted outside
    // a run (a C++ caller).
    static void CountMessage(const QObject* self, const char* function, const QString& text);

    // The EScriptError for an error value the engine produced. Reads the
    // value's properties directly: only for values whose properties are plain
    // data (errors made by the engine).
    static EScriptError ErrorFromValue(const QJSValue& error, const QString& fallbackFileName = QString());
    // Removes Qt's "file:" prefixes from a script file name.
    static QString CleanFileName(const QString& fileName);

private:
    class TWatchdog;
    class TRunScope;

    void InstallGlobalMembers(QObject* object, const QJSValue& wrapped);
    // Why the last stopped run was stopped, for `subject` ("it", a function).
    QString StoppedMessage(const QString& subject) const;
    // The error for a value the script threw, read under the time limit.
    EScriptError DescribeThrown(const QJSValue& thrown, const QString& fallbackFileName, int fallbackLine = 0);

    std::unique_ptr<QJSEngine> FEngine;
    std::vector<QObject*> FOwned;
    QJSValue FCaller;          // helper that calls a function and reports a throw of any value
    QJSValue FInstaller;       // helper that installs an object's members on the global object
    QJSValue FDescriber;       // helper that reads a thrown value into [message, file, line]
    QJSValue FStringer;        // helper that converts a value to its text
    QJSValue FProgram;           // AddProgram's compiled code: a function of one scope holder
    QJSValue FProgramScope;      // the holder of the running program's "access"
    QJSValue FProgramAccess;     // its reader and writer of each identifier word, by index
    QHash<QString, int> FProgramWords;   // the identifier words of the program's code, by index
    QJSValue FProgramWordArray;  // the same words as a script array
    QJSValue FProgramNames;      // those its top level declares, once known
    QJSValue FResetGlobals;      // "reset" restores the global object as AddProgram found it
    QJSValue FDeclared;          // finds the declared words
    QJSValue FBinder;            // shows the declared words on the global object
    QString FLanguage = QStringLiteral("JScript");
    QString FLastFileName;
    int FTimeLimit = 0;
    std::size_t FMemoryLimit = DefaultRunMemoryBytes;
    int FDepth = 0;
    int FMessages = 0;         // sent in the current outermost run
    std::unique_ptr<TWatchdog> FWatchdog;
};

// Inside a method that a script calls: C++ exceptions must not cross the
// script engine. Runs `body`; an exception becomes a script error of the
// calling script (an EScriptError keeps its message, file and line), and a
// default value is returned to the engine, which ignores it.
void ThrowToScript(const QObject* self, const std::exception& error);

// The numbers a script passed to `function`, by argument name: NaN or
// infinity (a misspelt member reads as undefined, which arrives as NaN)
// throws std::invalid_argument naming the function and the argument ("Line:
// Y is NaN, not a finite number"); inside ScriptCall that is a script error
// at the calling line.
struct TScriptArg {
    const char* Name;
    double Value;
};
void RequireFinite(const char* function, std::initializer_list<TScriptArg> args);

template <class F>
auto ScriptCall(const QObject* self, F&& body) -> decltype(body())
{
    using R = decltype(body());
    try {
        return body();
    } catch (const std::exception& e) {
        ThrowToScript(self, e);
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

} // namespace pds::host
