#pragma once
// The host's application object: messages to the user, services by interface
// GUID, named procedures, shared objects, the unit configuration, the
// language, locale refresh routines and the host configuration values.
//
// There is one `TAppSystem` per process, reached through `AppSys()`, which
// never returns null. The registries are guarded by a mutex; callbacks
// (message sinks, procedures, locale routines) always run outside it so they
// may call back into the application object.
#include "host/app/Kqmui.h"   // Locale(): the host's locale resource

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace pds::host {

// Base of every service and shared object the host hands out. A service is
// registered as a shared_ptr to an object that derives from its interface
// and from IInterface; `Supports` finds it by GUID and checks the type.
struct IInterface {
    virtual ~IInterface() = default;
};

// Receives every message shown to the user. `flags` is passed on unchanged
// (0 for an ordinary message, 255 for the caption translator's error).
using TMessageSink = std::function<void(const QString& text, int flags)>;

// The host's unit configuration; the module reads the inch flag only.
struct TUnitConfig {
    bool Inch = false;   // the host works in inches (drawing units in mm otherwise)
    // Millimetres in one drawing unit: 25.4 in an inch host, else 1. Shapes
    // computed in drawing units are scaled by it before parts are made.
    double MillimetresPerUnit() const { return Inch ? 25.4 : 1.0; }
};

// Language ids as on Windows.
constexpr int LANG_SIMPLIFIED_CHINESE = 2052;
constexpr int LANG_TRADITIONAL_CHINESE = 1028;
constexpr int LANG_ENGLISH_US = 1033;

// Formats `format` with `args` the way the host's Format routine does:
// "%[index:][-][width][.prec]type" with type d (integer; prec = minimum
// digits), u (unsigned), x (upper-case hex), f (fixed, 2 decimals by
// default; 15 significant digits rounded half away from zero), e (scientific, 15 digits by default, "1.50000000000000E+003"),
// g (general, 15 significant digits by default, "1E20"), n (fixed with
// thousands separators), s (text; prec = maximum length) and "%%". The
// decimal separator is '.'. A directive without a matching argument or of an
// unknown type is copied to the result unchanged instead of failing.
QString FormatText(const QString& format, const QVariantList& args);

class TAppSystem {
public:
    TAppSystem();
    TAppSystem(const TAppSystem&) = delete;
    TAppSystem& operator=(const TAppSystem&) = delete;

    // ---- messages ----------------------------------------------------------
    // Shows a message to the user through the message sink.
    void ShowMsg(const QString& text, int flags = 0);
    // Formats (see FormatText) and shows.
    void ShowMsgFmt(const QString& format, const QVariantList& args, int flags = 0);
    // Installs the sink every message goes to and returns the previous one.
    // An empty sink restores the default, which prints the text to stderr.
    TMessageSink SetMessageSink(TMessageSink sink);

    // ---- services by interface GUID ----------------------------------------
    // GUIDs compare without regard to letter case or surrounding braces.
    // The registry holds the reference and so keeps the object alive until it
    // is unregistered or the registry is cleared. Registering a GUID again
    // replaces the earlier service.
    void RegisterService(const QString& guid, std::shared_ptr<IInterface> service);
    void UnregisterService(const QString& guid);
    std::shared_ptr<IInterface> FindService(const QString& guid) const;
    // True with `out` set when a service of type I is registered under
    // `guid`; false with `out` null when none is, or when it is of another type.
    template <class I>
    bool Supports(const QString& guid, std::shared_ptr<I>& out) const
    {
        out = std::dynamic_pointer_cast<I>(FindService(guid));
        return out != nullptr;
    }
    // The registered GUIDs in registration order, each as "{XXXXXXXX-...}".
    QStringList ServiceGuids() const;
    // Drops every service (the host does this when it unloads the module).
    void ClearServices();

    // ---- named procedures --------------------------------------------------
    using TProc = std::function<std::any(const std::any& param)>;
    // Names are case-sensitive; registering a name again replaces the procedure.
    void RegisterProc(const QString& name, TProc proc);
    void UnregisterProc(const QString& name);
    // Runs the procedure registered under `name` and returns its result; an
    // empty std::any when no procedure has that name. Records travel as
    // typed pointers inside the std::any.
    std::any CallProc(const QString& name, const std::any& param = {});
    QStringList ProcNames() const;
    void ClearProcs();

    // ---- shared objects ----------------------------------------------------
    // An object that one module publishes for others under a name. Objects
    // owned elsewhere can be published with a shared_ptr that does not delete.
    void RegisterObject(const QString& name, std::shared_ptr<IInterface> object);
    void UnregisterObject(const QString& name);
    // The object published under `name`, or nullptr.
    std::shared_ptr<IInterface> GetObject(const QString& name) const;
    template <class T>
    std::shared_ptr<T> GetObjectAs(const QString& name) const
    {
        return std::dynamic_pointer_cast<T>(GetObject(name));
    }
    QStringList ObjectNames() const;
    void ClearObjects();

    // ---- unit configuration and language -----------------------------------
    TUnitConfig GetUnitConfig() const;
    void SetUnitConfig(const TUnitConfig& config);
    // The host's language id; 2052 (simplified Chinese) unless set.
    int LanguageId() const;
    // Changes the language id only; the host then calls RunLocaleProcs.
    void SetLanguageId(int languageId);
    bool IsSimpChn() const;

    // ---- locale refresh routines -------------------------------------------
    // A routine that re-reads one unit's translated strings.
    void RegisterLocaleProc(std::function<void()> proc);
    // Runs every registered routine in registration order.
    void RunLocaleProcs();
    void ClearLocaleProcs();

    // ---- host configuration ------------------------------------------------
    // Host configuration values such as "TemplatePath" (the folder of the
    // user's template scripts). They live in memory for the life of the
    // process; the host program sets them from its command line or its own
    // configuration at start-up. Keys are case-sensitive.
    QString GetConfig(const QString& key, const QString& defaultValue = QString()) const;
    void SetConfig(const QString& key, const QString& value);
    // After this, GetConfig answers the default again.
    void RemoveConfig(const QString& key);

    // Everything the module registered: services, procedures, objects and
    // locale routines (the host's unload). The message sink, unit
    // configuration, language and configuration values are kept.
    void ClearRegistrations();

private:
    mutable std::mutex FMutex;
    TMessageSink FMessageSink;
    std::vector<std::pair<QString, std::shared_ptr<IInterface>>> FServices;
    std::vector<std::pair<QString, TProc>> FProcs;
    std::vector<std::pair<QString, std::shared_ptr<IInterface>>> FObjects;
    std::vector<std::function<void()>> FLocaleProcs;
    std::vector<std::pair<QString, QString>> FConfig;
    TUnitConfig FUnitConfig;
    int FLanguageId = LANG_SIMPLIFIED_CHINESE;
};

// The one application object of the process; never null.
TAppSystem& AppSys();

// The library form of the service query: Supports(AppSys(), guid, out).
template <class I>
bool Supports(const TAppSystem& app, const QString& guid, std::shared_ptr<I>& out)
{
    return app.Supports(guid, out);
}

// Records every message shown while it lives (instead of showing it) and
// puts the previous sink back when it goes. For tests and batch runs.
class TMessageRecorder {
public:
    struct TMessage {
        QString Text;
        int Flags = 0;
    };

    TMessageRecorder();
    ~TMessageRecorder();
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    const std::vector<TMessage>& Messages() const { return FMessages; }
    QStringList Texts() const;
    void Clear() { FMessages.clear(); }

private:
    std::vector<TMessage> FMessages;
    TMessageSink FPrevious;
};

} // namespace pds::host
