#include "host/script/Mscripts.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pds::host {

// ---------------------------------------------------------------------------
// EScriptError

EScriptError::EScriptError(const QString& message, const QString& fileName, int line)
    : FMessage(message), FFileName(fileName), FLine(line)
{
    FWhat = Text().toStdString();
}

QString EScriptError::Text() const
{
    if (FFileName.isEmpty())
        return FLine > 0 ? QString("%1 (line %2)").arg(FMessage).arg(FLine) : FMessage;
    if (FLine > 0)
        return QString("%1 (%2, line %3)").arg(FMessage, FFileName).arg(FLine);
    return QString("%1 (%2)").arg(FMessage, FFileName);
}

// ---------------------------------------------------------------------------
// Time limit: a thread that interrupts the engine when an armed run passes
// its deadline, or when the process has grown by more than the memory a run
// may take (the engine itself sets no such limit). The memory is looked at
// every few milliseconds, so an allocation made in one step of the engine is
// only seen after it.

namespace {

// Resident memory of the process in bytes; 0 when it cannot be read.
std::size_t ResidentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return read == 2 ? std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE)) : 0;
}

constexpr auto MemoryPollInterval = std::chrono::milliseconds(20);

} // namespace

class TMScriptHost::TWatchdog {
public:
    TWatchdog(QJSEngine* engine, std::size_t memoryLimit)
        : FEngine(engine), FMemoryLimit(memoryLimit), FThread([this] { Loop(); })
    {
    }

    void SetMemoryLimit(std::size_t bytes)
    {
        std::lock_guard lock(FMutex);
        FMemoryLimit = bytes;
    }
    ~TWatchdog()
    {
        {
            std::lock_guard lock(FMutex);
            FStop = true;
        }
        FCv.notify_all();
        FThread.join();
    }

    void Arm(int milliseconds)
    {
        const std::size_t base = ResidentBytes();
        {
            std::lock_guard lock(FMutex);
            FArmed = true;
            FFired = false;
            FOutOfMemory = false;
            FMemoryBase = base;
            FDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        }
        FCv.notify_all();
    }

    // Disarms; true when the deadline had passed or the memory ran out and
    // the engine was stopped (OutOfMemory tells which). The engine is usable
    // again afterwards.
    bool Disarm()
    {
        std::lock_guard lock(FMutex);
        FArmed = false;
        FLastOutOfMemory = FOutOfMemory;
        const bool fired = FFired;
        FFired = false;
        if (fired)
            FEngine->setInterrupted(false);
        return fired;
    }

    bool OutOfMemory() const
    {
        std::lock_guard lock(FMutex);
        return FLastOutOfMemory;
    }

private:
    void Loop()
    {
        std::unique_lock lock(FMutex);
        while (!FStop) {
            if (!FArmed || FFired) {
                FCv.wait(lock);
                continue;
            }
            const auto deadline = FDeadline;
            const auto wake = std::min(deadline, std::chrono::steady_clock::now() + MemoryPollInterval);
            FCv.wait_until(lock, wake);
            if (!FArmed || FFired || FDeadline != deadline)
                continue;
            const std::size_t base = FMemoryBase;
            const bool late = std::chrono::steady_clock::now() >= deadline;
            lock.unlock();
            const std::size_t now = late ? 0 : ResidentBytes();
            lock.lock();
            if (!FArmed || FFired || FDeadline != deadline)
                continue;
            const bool outOfMemory = now > base && now - base > FMemoryLimit;
            if (late || outOfMemory) {
                FFired = true;
                FOutOfMemory = outOfMemory && !late;
                FEngine->setInterrupted(true);
            }
        }
    }

    QJSEngine* FEngine;
    mutable std::mutex FMutex;
    std::condition_variable FCv;
    bool FStop = false;
    bool FArmed = false;
    bool FFired = false;
    bool FOutOfMemory = false;
    bool FLastOutOfMemory = false;
    std::size_t FMemoryBase = 0;
    std::size_t FMemoryLimit;
    std::chrono::steady_clock::time_point FDeadline;
    std::thread FThread;   // last: starts once the fields above exist
};

// The hosts running script code on this thread, innermost last: a method
// called from a script turns exceptions into script errors only while its
// engine is running.
static thread_local std::vector<TMScriptHost*> RunningHosts;

static TMScriptHost* RunningHostOf(const QObject* self)
{
    QJSEngine* engine = self ? qjsEngine(self) : nullptr;
    if (!engine)
        return nullptr;
    for (auto it = RunningHosts.rbegin(); it != RunningHosts.rend(); ++it)
        if (&(*it)->Engine() == engine)
            return *it;
    return nullptr;
}

// Arms the watchdog for the outermost run only; nested runs (a script calling
// back into C++ that runs the script again) share the outer run's time.
class TMScriptHost::TRunScope {
public:
    explicit TRunScope(TMScriptHost& host) : FHost(host)
    {
        RunningHosts.push_back(&FHost);
        if (FHost.FDepth++ == 0) {
            FHost.FMessages = 0;
            if (FHost.FWatchdog && FHost.FTimeLimit > 0)
                FHost.FWatchdog->Arm(FHost.FTimeLimit);
        }
    }
    ~TRunScope() { Finish(); }

    // True when the outermost run was stopped by the time limit.
    bool Finish()
    {
        if (FDone)
            return false;
        FDone = true;
        RunningHosts.pop_back();
        if (--FHost.FDepth == 0 && FHost.FWatchdog)
            return FHost.FWatchdog->Disarm();
        return false;
    }

private:
    TMScriptHost& FHost;
    bool FDone = false;
};

// ---------------------------------------------------------------------------
// TMScriptHost

namespace {

// Calls f with `this` and an argument array and answers [true, result] or
// [false, message, file, line] (DescriberSource), so that a throw of a plain
// value (throw "text") is told apart from a result, and what was thrown is
// read while the run's time limit still holds. The built-ins it uses are
// taken before any script runs, so a script cannot replace them.
const char* const CallerSource =
    "(function (describe) {"
    "  var apply = Function.prototype.apply, call = Function.prototype.call;"
    "  return function (f, self, args) {"
    "    var r;"
    "    try { r = call.call(apply, f, self, args); }"
    "    catch (e) { var d = describe(e); return [false, d[0], d[1], d[2]]; }"
    "    return [true, r];"
    "  };"
    "})";

// [message, file, line] of a thrown value, as plain data: an object's
// message (its text when it has none), fileName and lineNumber. Getters and
// toString are script code: they run here, under the time limit, and one
// that throws gives a message saying so.
const char* const DescriberSource =
    "(function () {"
    "  var S = String;"
    "  return function (e) {"
    "    try {"
    "      if (e === null || (typeof e !== 'object' && typeof e !== 'function')) return [S(e), '', 0];"
    "      var m = e.message, f = e.fileName, l = e.lineNumber;"
    "      return [m === undefined ? S(e) : S(m), typeof f === 'string' ? f : '',"
    "              typeof l === 'number' && l === l ? l : 0];"
    "    } catch (x) { return ['The script threw a value whose message cannot be read', '', 0]; }"
    "  };"
    "})()";

const char* const StringerSource = "(function () { var S = String; return function (v) { return S(v); }; })()";

// Built-ins that recurse on the native stack without the engine's call-depth
// check (a value nested 50,000 deep crashes the process) are replaced by
// script versions, whose recursion the engine bounds like any other; Proxy
// (a chain of a million proxies crashes the same way) is removed.
const char* const PreludeSource =
    "(function () {"
    "  var AP = Array.prototype, S = String, OP = Object.prototype.toString, trunc = Math.trunc, busy = [];"
    "  function elementText(v, locale) {"
    "    if (v === undefined || v === null) return '';"
    "    return locale ? S(v.toLocaleString()) : S(v);"
    "  }"
    "  function joinWith(o, sep, locale) {"
    "    if (busy.indexOf(o) >= 0) return '';"
    "    busy.push(o);"
    "    try {"
    "      var n = o.length >>> 0, out = '';"
    "      for (var i = 0; i < n; i++) { if (i > 0) out += sep; out += elementText(o[i], locale); }"
    "      return out;"
    "    } finally { busy.pop(); }"
    "  }"
    "  function define(name, f) {"
    "    Object.defineProperty(AP, name, { value: f, writable: true, configurable: true, enumerable: false });"
    "  }"
    "  define('join', function join(separator) {"
    "    return joinWith(Object(this), separator === undefined ? ',' : S(separator), false);"
    "  });"
    "  define('toString', function toString() {"
    "    var o = Object(this), j = o.join;"
    "    return typeof j === 'function' ? j.call(o) : OP.call(o);"
    "  });"
    "  define('toLocaleString', function toLocaleString() { return joinWith(Object(this), ',', true); });"
    "  function flatInto(out, o, depth) {"
    "    var n = o.length >>> 0;"
    "    for (var i = 0; i < n; i++) {"
    "      if (!(i in o)) continue;"
    "      var v = o[i];"
    "      if (depth > 0 && Array.isArray(v)) flatInto(out, v, depth - 1); else out.push(v);"
    "    }"
    "    return out;"
    "  }"
    "  define('flat', function flat() {"
    "    var depth = arguments[0], d = depth === undefined ? 1 : trunc(Number(depth));"
    "    return flatInto([], Object(this), d !== d ? 0 : d);"
    "  });"
    "  delete this.Proxy;"
    "})";

// Puts each named member of `object` on the global object `g`: methods as
// functions calling the object, properties as accessors. An error the method
// raises names the line of the script that called it, not this helper's.
const char* const InstallerFileName = "pdsScriptHost";
const char* const InstallerSource =
    "(function (g, object, methods, properties) {"
    "  var S = String, lineOf = /^[^@]*@(.*):(\\d+)$/;"
    "  function placed(e) {"
    "    if (e === null || typeof e !== 'object' || S(e.fileName).indexOf('pdsScriptHost') < 0) return e;"
    "    var caller = lineOf.exec(S(e.stack).split('\\n')[1] || '');"
    "    if (caller) { e.fileName = caller[1]; e.lineNumber = Number(caller[2]); }"
    "    return e;"
    "  }"
    "  methods.forEach(function (n) {"
    "    var m = object[n];"
    "    g[n] = function hostMember() {"
    "      try { return m.apply(object, arguments); } catch (e) { throw placed(e); }"
    "    };"
    "  });"
    "  properties.forEach(function (n) {"
    "    Object.defineProperty(g, n, {"
    "      get: function () { return object[n]; },"
    "      set: function (v) { object[n] = v; },"
    "      configurable: true, enumerable: true });"
    "  });"
    "})";

// The text around a program's code: a function whose scope holds the code's
// declarations. After the code comes the function __pdsAccess, hoisted like
// every declaration, that answers for the index of each identifier word of
// the code a reader and a writer of that name as the code itself resolves it
// (the program's scope first, then the global object); the prefix hands it
// to the caller before the code runs, so a raising top-level code leaves it
// usable. The prefix stays on the code's first line so that line numbers do
// not move.
const char* const ProgramPrefix = "(function (__pdsScope) { __pdsScope.access = __pdsAccess; ";

// Snapshots the own properties of the global object `g` and answers
// "reset", a function that removes properties added since, restores changed
// ones and answers whether everything could be put back, and "keep", which
// adds properties to the snapshot as they are now.
const char* const ResetterSource =
    "(function (g) {"
    "  var names = Object.getOwnPropertyNames(g), saved = Object.create(null);"
    "  names.forEach(function (n) { saved[n] = Object.getOwnPropertyDescriptor(g, n); });"
    "  return {"
    "    keep: function (more) {"
    "      more.forEach(function (n) { if (!(n in saved)) names.push(n); saved[n] = Object.getOwnPropertyDescriptor(g, n); });"
    "    },"
    "    reset: function () {"
    "      var clean = true;"
    "      Object.getOwnPropertyNames(g).forEach(function (n) {"
    "        if (!(n in saved) && !delete g[n]) clean = false;"
    "      });"
    "      names.forEach(function (n) {"
    "        var d = Object.getOwnPropertyDescriptor(g, n), s = saved[n];"
    "        if (d && d.value === s.value && d.get === s.get && d.set === s.set) return;"
    "        try { Object.defineProperty(g, n, s); } catch (e) { clean = false; }"
    "      });"
    "      return clean;"
    "    }"
    "  };"
    "})";

// The indices of the words that the program's scope itself declares: a word
// that resolves to a mark put on the global object under its name does not.
const char* const DeclaredSource =
    "(function (g, access, words) {"
    "  var mark = {}, out = [];"
    "  words.forEach(function (n, i) {"
    "    if (n in g) return;"
    "    g[n] = mark;"
    "    var found = mark;"
    "    try { found = access(i)[0](); } catch (e) {}"
    "    delete g[n];"
    "    if (found !== mark) out.push(i);"
    "  });"
    "  return out;"
    "})";

// Puts the declared names on the global object, read and written through to
// the scope of whichever run of the program `holder` holds; answers the names.
const char* const BinderSource =
    "(function (g, holder, words, declared) {"
    "  return declared.map(function (i) {"
    "    Object.defineProperty(g, words[i], {"
    "      get: function () { return holder.access(i)[0](); },"
    "      set: function (v) { holder.access(i)[1](v); },"
    "      configurable: true, enumerable: true });"
    "    return words[i];"
    "  });"
    "})";

// The script compiler's style notes ("used before its declaration", which
// every declaration used by a function above it earns inside a program's
// function scope) are not messages for the user: they are switched off,
// the filter installed before this one keeps its say on every other
// category.
QLoggingCategory::CategoryFilter PreviousLogFilter = nullptr;

void QuietCompilerNotes(QLoggingCategory* category)
{
    if (PreviousLogFilter)
        PreviousLogFilter(category);
    if (qstrcmp(category->categoryName(), "qt.qml.compiler") == 0)
        category->setEnabled(QtWarningMsg, false);
}

// Words that read as identifiers but name no binding of a script.
bool IsReservedWord(const QString& word)
{
    static const QSet<QString> words = {
        "arguments", "await",  "break",    "case",       "catch",   "class",     "const",  "continue", "debugger",
        "default",   "delete", "do",       "else",       "enum",    "eval",      "export", "extends",  "false",
        "finally",   "for",    "function", "if",         "import",  "in",        "instanceof", "let", "new",
        "null",      "return", "super",    "switch",     "this",    "throw",     "true",   "try",      "typeof",
        "var",       "void",   "while",    "with",       "yield",   "undefined", "NaN",    "Infinity", "static",
        "implements", "interface", "package", "private", "protected", "public"};
    return words.contains(word);
}

// Characters of identifiers that every JavaScript engine takes.
bool IsIdentifierStart(QChar c)
{
    return c.isLetter() || c == '_' || c == '$';
}

bool IsIdentifierPart(QChar c)
{
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return IsIdentifierStart(c);
    }
}

// The distinct identifier words of `code` that may be names it declares: a
// word after "var", "let", "const", "function" or "class", or after a comma
// (the further names of a declaration list). The program's scope itself
// tells which of them it holds; words of other characters (in texts and
// comments) are left out.
QStringList DeclarationWords(const QString& code)
{
    static const QSet<QString> introducers = {"var", "let", "const", "function", "class"};
    QSet<QString> seen;
    QStringList words;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c.isMark() || c == '_' || c == '$'; };
    QString previous;          // the word before, when only blanks lie between
    bool afterComma = false;   // a comma before, blanks between
    for (qsizetype i = 0; i < code.size();) {
        const QChar c = code[i];
        if (!isWordChar(c)) {
            if (c == ',') {
                afterComma = true;
                previous.clear();
            } else if (!c.isSpace()) {
                afterComma = false;
                previous.clear();
            }
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < code.size() && isWordChar(code[j]))
            ++j;
        const QString word = code.mid(i, j - i);
        i = j;
        const bool candidate = afterComma || introducers.contains(previous);
        previous = word;
        afterComma = false;
        if (!candidate || !IsIdentifierStart(word[0]) || !std::all_of(word.begin(), word.end(), IsIdentifierPart) ||
            word.startsWith(QLatin1String("__pds")) || IsReservedWord(word) || seen.contains(word))
            continue;
        seen.insert(word);
        words << word;
    }
    return words;
}

// The line of the first frame of a stack trace entry "function:line:column:file".
int LineOfStackEntry(const QString& entry)
{
    const QStringList parts = entry.split(':');
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

QString FileOfStackEntry(const QString& entry)
{
    const QStringList parts = entry.split(':');
    return parts.size() >= 4 ? parts.mid(3).join(':') : QString();
}

} // namespace

TMScriptHost::TMScriptHost() : FEngine(std::make_unique<QJSEngine>())
{
    FDescriber = FEngine->evaluate(QString::fromLatin1(DescriberSource));
    const QJSValue caller = FEngine->evaluate(QString::fromLatin1(CallerSource));
    FCaller = caller.isCallable() ? caller.call({FDescriber}) : QJSValue();
    FStringer = FEngine->evaluate(QString::fromLatin1(StringerSource));
    FInstaller = FEngine->evaluate(QString::fromLatin1(InstallerSource), QString::fromLatin1(InstallerFileName));
    const QJSValue prelude = FEngine->evaluate(QString::fromLatin1(PreludeSource));
    if (!FCaller.isCallable() || !FInstaller.isCallable() || !FDescriber.isCallable() || !FStringer.isCallable() ||
        !prelude.isCallable() || prelude.callWithInstance(FEngine->globalObject()).isError())
        throw std::logic_error("script host helpers did not compile");
}

TMScriptHost::~TMScriptHost()
{
    FWatchdog.reset();
    FCaller = QJSValue();
    FInstaller = QJSValue();
    FDescriber = QJSValue();
    FStringer = QJSValue();
    FProgram = QJSValue();
    FProgramScope = QJSValue();
    FProgramAccess = QJSValue();
    FProgramWordArray = QJSValue();
    FProgramNames = QJSValue();
    FResetGlobals = QJSValue();
    FDeclared = QJSValue();
    FBinder = QJSValue();
    FEngine.reset();
    for (auto it = FOwned.rbegin(); it != FOwned.rend(); ++it)
        delete *it;
}

void TMScriptHost::AddObject(const QString& name, QObject* object, bool owned)
{
    if (!object)
        throw std::invalid_argument("AddObject: no object");
    if (owned)
        FOwned.push_back(object);
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    const QJSValue wrapped = FEngine->newQObject(object);
    FEngine->globalObject().setProperty(name, wrapped);
    if (name == QLatin1String("this"))
        InstallGlobalMembers(object, wrapped);
}

void TMScriptHost::InstallGlobalMembers(QObject* object, const QJSValue& wrapped)
{
    const QMetaObject* meta = object->metaObject();
    QStringList methods;
    QSet<QString> seen;
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.access() != QMetaMethod::Public || m.methodType() == QMetaMethod::Signal ||
            m.methodType() == QMetaMethod::Constructor)
            continue;
        const QString n = QString::fromLatin1(m.name());
        if (!seen.contains(n)) {
            seen.insert(n);
            methods << n;
        }
    }
    QStringList properties;
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        properties << QString::fromLatin1(meta->property(i).name());

    QJSValue methodArray = FEngine->newArray(uint(methods.size()));
    for (int i = 0; i < methods.size(); ++i)
        methodArray.setProperty(quint32(i), methods[i]);
    QJSValue propertyArray = FEngine->newArray(uint(properties.size()));
    for (int i = 0; i < properties.size(); ++i)
        propertyArray.setProperty(quint32(i), properties[i]);
    FInstaller.call({FEngine->globalObject(), wrapped, methodArray, propertyArray});
}

void TMScriptHost::AddCode(const QString& code, const QString& fileName)
{
    FLastFileName = fileName;
    QStringList stack;
    TRunScope scope(*this);
    const QJSValue result = FEngine->evaluate(code, fileName, 1, &stack);
    if (scope.Finish())
        throw EScriptError(StoppedMessage(QStringLiteral("it")), fileName);
    if (result.isError() || !stack.isEmpty()) {
        // A value thrown by the top-level code (a syntax error is an error
        // object of the engine's).
        const QString file = stack.isEmpty() ? QString() : CleanFileName(FileOfStackEntry(stack.first()));
        throw DescribeThrown(result, file.isEmpty() ? fileName : file,
                             stack.isEmpty() ? 0 : LineOfStackEntry(stack.first()));
    }
}

EScriptError TMScriptHost::DescribeThrown(const QJSValue& thrown, const QString& fallbackFileName, int fallbackLine)
{
    TRunScope scope(*this);
    const QJSValue d = FDescriber.call({thrown});
    if (scope.Finish())
        return EScriptError(StoppedMessage(QStringLiteral("reading the value it threw")), fallbackFileName,
                            fallbackLine);
    if (d.isError())
        return ErrorFromValue(d, fallbackFileName);
    const QString file = CleanFileName(d.property(1).toString());
    const int line = d.property(2).toInt();
    return EScriptError(d.property(0).toString(), file.isEmpty() ? fallbackFileName : file,
                        line > 0 ? line : fallbackLine);
}

void TMScriptHost::AddProgram(const QString& code, const QString& fileName)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { PreviousLogFilter = QLoggingCategory::installFilter(QuietCompilerNotes); });
    FLastFileName = fileName;
    const QStringList words = DeclarationWords(code);
    QString access = QStringLiteral("\nfunction __pdsAccess(__pdsIndex) { switch (__pdsIndex) {\n");
    for (int i = 0; i < words.size(); ++i)
        access += QStringLiteral("case %1: return [function () { return typeof %2 === \"undefined\" ? undefined : %2; },"
                                 " function (__pdsValue) { %2 = __pdsValue; }];\n")
                      .arg(i)
                      .arg(words[i]);
    access += QStringLiteral("} }\n})");
    QStringList stack;
    const QJSValue program =
        FEngine->evaluate(QString::fromLatin1(ProgramPrefix) + code + access, fileName, 1, &stack);
    if (program.isError() || !stack.isEmpty()) {
        const QString file = stack.isEmpty() ? QString() : CleanFileName(FileOfStackEntry(stack.first()));
        throw DescribeThrown(program, file.isEmpty() ? fileName : file,
                             stack.isEmpty() ? 0 : LineOfStackEntry(stack.first()));
    }
    if (!program.isCallable())
        throw EScriptError(QStringLiteral("The script did not compile"), fileName);
    FProgram = program;
    FProgramWords.clear();
    FProgramWordArray = FEngine->newArray(uint(words.size()));
    for (int i = 0; i < words.size(); ++i) {
        FProgramWords.insert(words[i], i);
        FProgramWordArray.setProperty(quint32(i), words[i]);
    }
    FProgramNames = QJSValue();
    FProgramScope = FEngine->newObject();
    FResetGlobals = FEngine->evaluate(QString::fromLatin1(ResetterSource)).call({FEngine->globalObject()});
    FDeclared = FEngine->evaluate(QString::fromLatin1(DeclaredSource));
    FBinder = FEngine->evaluate(QString::fromLatin1(BinderSource));
    if (!FResetGlobals.property("reset").isCallable() || !FDeclared.isCallable() || !FBinder.isCallable())
        throw std::logic_error("script host helpers did not compile");
}

void TMScriptHost::StartProgram()
{
    if (!FProgram.isCallable())
        throw EScriptError(QStringLiteral("No program was added"), FLastFileName);
    FProgramScope.deleteProperty(QStringLiteral("access"));
    QJSValue args = FEngine->newArray(1);
    args.setProperty(0, FProgramScope);
    TRunScope scope(*this);
    const QJSValue outcome = FCaller.call({FProgram, FEngine->globalObject(), args});
    if (scope.Finish())
        throw EScriptError(StoppedMessage(QStringLiteral("it")), FLastFileName);
    FProgramAccess = FProgramScope.property(QStringLiteral("access"));
    // The names the program declares at its top level show on the global
    // object, read and written through to the running program's scope, as
    // they do for code added with AddCode. Which words of the code they are
    // is the same for every run of one program: they are found and put on
    // the global object once, and stay there through ResetGlobals.
    if (FProgramAccess.isCallable() && !FProgramNames.isArray()) {
        const QJSValue declared = FDeclared.call({FEngine->globalObject(), FProgramAccess, FProgramWordArray});
        if (declared.isArray()) {
            FProgramNames = FBinder.call({FEngine->globalObject(), FProgramScope, FProgramWordArray, declared});
            FResetGlobals.property("keep").call({FProgramNames});
        }
    }
    if (outcome.isError())
        throw ErrorFromValue(outcome, FLastFileName);
    if (!outcome.property(0).toBool()) {   // plain data made by the caller helper
        const QString file = CleanFileName(outcome.property(2).toString());
        throw EScriptError(outcome.property(1).toString(), file.isEmpty() ? FLastFileName : file,
                           outcome.property(3).toInt());
    }
}

bool TMScriptHost::ResetGlobals()
{
    FProgramAccess = QJSValue();
    const QJSValue reset = FResetGlobals.property("reset");
    return reset.isCallable() && reset.call().toBool();
}

QJSValue TMScriptHost::FindMethod(const QString& name) const
{
    QJSValue value;
    const auto word = FProgramWords.constFind(name);
    if (FProgramAccess.isCallable() && word != FProgramWords.constEnd())
        value = FProgramAccess.call({QJSValue(*word)}).property(0).call();
    else
        value = FEngine->globalObject().property(name);
    return value.isCallable() ? value : QJSValue();
}

QJSValue TMScriptHost::Run(const QString& name, const QJSValueList& args)
{
    const QJSValue function = FindMethod(name);
    if (!function.isCallable())
        throw EScriptError(QString("The script has no function \"%1\"").arg(name), FLastFileName);

    QJSValue argArray = FEngine->newArray(uint(args.size()));
    for (int i = 0; i < args.size(); ++i)
        argArray.setProperty(quint32(i), args[i]);

    TRunScope scope(*this);
    const QJSValue outcome = FCaller.call({function, FEngine->globalObject(), argArray});
    if (scope.Finish())
        throw EScriptError(StoppedMessage(QString("\"%1\"").arg(name)), FLastFileName);
    if (outcome.isError())   // the helper itself was interrupted or failed
        throw ErrorFromValue(outcome, FLastFileName);
    if (outcome.property(0).toBool())
        return outcome.property(1);
    // Plain data made by the caller helper.
    const QString file = CleanFileName(outcome.property(2).toString());
    throw EScriptError(outcome.property(1).toString(), file.isEmpty() ? FLastFileName : file,
                       outcome.property(3).toInt());
}

QString TMScriptHost::ToText(const QJSValue& value)
{
    if (value.isString() || value.isNumber() || value.isBool() || value.isUndefined() || value.isNull())
        return value.toString();
    QJSValue args = FEngine->newArray(1);
    args.setProperty(0, value);
    TRunScope scope(*this);
    const QJSValue outcome = FCaller.call({FStringer, QJSValue(), args});
    if (scope.Finish())
        throw EScriptError(StoppedMessage(QStringLiteral("converting a value to text")), FLastFileName);
    if (outcome.isError())
        throw ErrorFromValue(outcome, FLastFileName);
    if (!outcome.property(0).toBool())
        throw EScriptError(outcome.property(1).toString(), FLastFileName, outcome.property(3).toInt());
    return outcome.property(1).toString();   // a string made by String()
}

void TMScriptHost::CountMessage(const QObject* self, const char* function, const QString& text)
{
    TMScriptHost* host = RunningHostOf(self);
    if (!host)
        return;
    if (text.size() > MaxMessageLength)
        throw std::runtime_error(QString("%1: a message of %2 characters is longer than %3")
                                     .arg(QLatin1String(function))
                                     .arg(text.size())
                                     .arg(MaxMessageLength)
                                     .toStdString());
    if (++host->FMessages > MaxMessagesPerRun)
        throw std::runtime_error(QString("%1: the script sent more than %2 messages in one run")
                                     .arg(QLatin1String(function))
                                     .arg(MaxMessagesPerRun)
                                     .toStdString());
}

QJSValue TMScriptHost::Value(const QVariant& value)
{
    if (value.isNull())
        return QJSValue(QJSValue::NullValue);
    return FEngine->toScriptValue(value);
}

QJSValue TMScriptHost::Object(QObject* object)
{
    if (!object)
        return QJSValue(QJSValue::NullValue);
    return FEngine->newQObject(object);
}

QString TMScriptHost::StoppedMessage(const QString& subject) const
{
    if (FWatchdog && FWatchdog->OutOfMemory())
        return QString("The script was stopped: %1 took more than %2 MB of memory")
            .arg(subject)
            .arg(qulonglong(FMemoryLimit >> 20));
    return QString("The script was stopped: %1 ran longer than the time limit of %2 ms").arg(subject).arg(FTimeLimit);
}

void TMScriptHost::SetMemoryLimit(std::size_t bytes)
{
    FMemoryLimit = bytes > 0 ? bytes : DefaultRunMemoryBytes;
    if (FWatchdog)
        FWatchdog->SetMemoryLimit(FMemoryLimit);
}

void TMScriptHost::SetTimeLimit(int milliseconds)
{
    FTimeLimit = milliseconds > 0 ? milliseconds : 0;
    if (FTimeLimit > 0 && !FWatchdog)
        FWatchdog = std::make_unique<TWatchdog>(FEngine.get(), FMemoryLimit);
}

EScriptError TMScriptHost::ErrorFromValue(const QJSValue& error, const QString& fallbackFileName)
{
    QString message;
    QString file;
    int line = 0;
    if (error.isError() || error.isObject()) {
        message = error.property("message").toString();
        if (error.property("message").isUndefined())
            message = error.toString();
        file = CleanFileName(error.property("fileName").toString());
        if (error.property("fileName").isUndefined())
            file.clear();
        line = error.property("lineNumber").toInt();
    } else {
        message = error.toString();
    }
    if (file.isEmpty())
        file = fallbackFileName;
    return EScriptError(message, file, line);
}

QString TMScriptHost::CleanFileName(const QString& fileName)
{
    QString s = fileName;
    while (s.startsWith(QLatin1String("file:")))
        s = s.mid(5);
    if (s.startsWith(QLatin1String("///")))
        s = s.mid(2);
    return s;
}

// ---------------------------------------------------------------------------

void RequireFinite(const char* function, std::initializer_list<TScriptArg> args)
{
    for (const TScriptArg& a : args) {
        if (std::isfinite(a.Value))
            continue;
        const QString value = std::isnan(a.Value) ? QStringLiteral("NaN")
                              : a.Value > 0       ? QStringLiteral("Infinity")
                                                  : QStringLiteral("-Infinity");
        throw std::invalid_argument(QStringLiteral("%1: %2 is %3, not a finite number")
                                        .arg(QLatin1String(function), QLatin1String(a.Name), value)
                                        .toStdString());
    }
}

void ThrowToScript(const QObject* self, const std::exception& error)
{
    TMScriptHost* host = RunningHostOf(self);
    if (!host)
        throw;   // not called from a running script: let the exception go on
    QJSEngine* engine = &host->Engine();
    if (const auto* scriptError = dynamic_cast<const EScriptError*>(&error)) {
        QJSValue value = engine->newErrorObject(QJSValue::GenericError, scriptError->Message());
        if (!scriptError->FileName().isEmpty())
            value.setProperty("fileName", scriptError->FileName());
        if (scriptError->Line() > 0)
            value.setProperty("lineNumber", scriptError->Line());
        engine->throwError(value);
        return;
    }
    engine->throwError(QString::fromUtf8(error.what()));
}

} // namespace pds::host
