#include "host/script/Mscripts.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QSet>

#include <algorithm>
#include <chrono>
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
// its deadline.

class TMScriptHost::TWatchdog {
public:
    explicit TWatchdog(QJSEngine* engine) : FEngine(engine), FThread([this] { Loop(); }) {}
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
        {
            std::lock_guard lock(FMutex);
            FArmed = true;
            FFired = false;
            FDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        }
        FCv.notify_all();
    }

    // Disarms; true when the deadline had passed and the engine was stopped.
    // The engine is usable again afterwards.
    bool Disarm()
    {
        std::lock_guard lock(FMutex);
        FArmed = false;
        const bool fired = FFired;
        FFired = false;
        if (fired)
            FEngine->setInterrupted(false);
        return fired;
    }

private:
    void Loop()
    {
        std::unique_lock lock(FMutex);
        while (!FStop) {
            if (!FArmed) {
                FCv.wait(lock);
                continue;
            }
            const auto deadline = FDeadline;
            if (FCv.wait_until(lock, deadline) == std::cv_status::timeout && FArmed && !FFired &&
                FDeadline == deadline) {
                FFired = true;
                FEngine->setInterrupted(true);
            }
        }
    }

    QJSEngine* FEngine;
    std::mutex FMutex;
    std::condition_variable FCv;
    bool FStop = false;
    bool FArmed = false;
    bool FFired = false;
    std::chrono::steady_clock::time_point FDeadline;
    std::thread FThread;   // last: starts once the fields above exist
};

// The engines running script code on this thread, innermost last: a method
// called from a script turns exceptions into script errors only while its
// engine is running.
static thread_local std::vector<const QJSEngine*> RunningEngines;

// Arms the watchdog for the outermost run only; nested runs (a script calling
// back into C++ that runs the script again) share the outer run's time.
class TMScriptHost::TRunScope {
public:
    explicit TRunScope(TMScriptHost& host) : FHost(host)
    {
        RunningEngines.push_back(FHost.FEngine.get());
        if (FHost.FDepth++ == 0 && FHost.FWatchdog && FHost.FTimeLimit > 0)
            FHost.FWatchdog->Arm(FHost.FTimeLimit);
    }
    ~TRunScope() { Finish(); }

    // True when the outermost run was stopped by the time limit.
    bool Finish()
    {
        if (FDone)
            return false;
        FDone = true;
        RunningEngines.pop_back();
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
// [false, thrown value], so that a throw of a plain value (throw "text") is
// told apart from a result.
const char* const CallerSource =
    "(function (f, self, args) {"
    "  try { return [true, f.apply(self, args)]; }"
    "  catch (e) { return [false, e]; }"
    "})";

// Puts each named member of `object` on the global object `g`: methods as
// functions calling the object, properties as accessors.
const char* const InstallerSource =
    "(function (g, object, methods, properties) {"
    "  methods.forEach(function (n) {"
    "    var m = object[n];"
    "    g[n] = function () { return m.apply(object, arguments); };"
    "  });"
    "  properties.forEach(function (n) {"
    "    Object.defineProperty(g, n, {"
    "      get: function () { return object[n]; },"
    "      set: function (v) { object[n] = v; },"
    "      configurable: true, enumerable: true });"
    "  });"
    "})";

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
    FCaller = FEngine->evaluate(QString::fromLatin1(CallerSource));
    FInstaller = FEngine->evaluate(QString::fromLatin1(InstallerSource));
    if (!FCaller.isCallable() || !FInstaller.isCallable())
        throw std::logic_error("script host helpers did not compile");
}

TMScriptHost::~TMScriptHost()
{
    FWatchdog.reset();
    FCaller = QJSValue();
    FInstaller = QJSValue();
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
        throw EScriptError(QString("The script was stopped: it ran longer than the time limit of %1 ms")
                               .arg(FTimeLimit),
                           fileName);
    if (result.isError())
        throw ErrorFromValue(result, fileName);
    if (!stack.isEmpty()) {
        // A plain value thrown by the top-level code.
        const QString file = CleanFileName(FileOfStackEntry(stack.first()));
        throw EScriptError(result.toString(), file.isEmpty() ? fileName : file, LineOfStackEntry(stack.first()));
    }
}

QJSValue TMScriptHost::FindMethod(const QString& name) const
{
    const QJSValue value = FEngine->globalObject().property(name);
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
        throw EScriptError(QString("The script was stopped: \"%1\" ran longer than the time limit of %2 ms")
                               .arg(name)
                               .arg(FTimeLimit),
                           FLastFileName);
    if (outcome.isError())   // the helper itself was interrupted or failed
        throw ErrorFromValue(outcome, FLastFileName);
    if (outcome.property(0).toBool())
        return outcome.property(1);
    throw ErrorFromValue(outcome.property(1), FLastFileName);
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

void TMScriptHost::SetTimeLimit(int milliseconds)
{
    FTimeLimit = milliseconds > 0 ? milliseconds : 0;
    if (FTimeLimit > 0 && !FWatchdog)
        FWatchdog = std::make_unique<TWatchdog>(FEngine.get());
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
    QJSEngine* engine = self ? qjsEngine(self) : nullptr;
    if (!engine || std::find(RunningEngines.begin(), RunningEngines.end(), engine) == RunningEngines.end())
        throw;   // not called from a running script: let the exception go on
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
