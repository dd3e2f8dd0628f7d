#include "host/app/Kqsettings.h"

#include "host/app/GuardedRead.h"
#include "host/app/Kqlib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cmath>
#include <limits>
#include <mutex>

namespace pds::host {

using ordered_json = nlohmann::ordered_json;

namespace {

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

// Doubles that JSON cannot hold as numbers are kept as these strings.
constexpr const char* kNaN = "NaN";
constexpr const char* kInf = "Infinity";
constexpr const char* kNegInf = "-Infinity";

ordered_json DoubleToJson(double v)
{
    if (std::isnan(v))
        return kNaN;
    if (std::isinf(v))
        return v > 0 ? kInf : kNegInf;
    return v;
}

QVariant JsonToVariant(const ordered_json& v)
{
    switch (v.type()) {
    case ordered_json::value_t::null:
    case ordered_json::value_t::discarded:
        return QVariant();
    case ordered_json::value_t::number_integer: {
        const auto n = v.get<std::int64_t>();
        if (n >= INT_MIN && n <= INT_MAX)
            return QVariant(int(n));
        return QVariant(qlonglong(n));
    }
    case ordered_json::value_t::number_unsigned: {
        const auto n = v.get<std::uint64_t>();
        if (n <= std::uint64_t(INT_MAX))
            return QVariant(int(n));
        if (n <= std::uint64_t(LLONG_MAX))
            return QVariant(qlonglong(n));
        return QVariant(double(n));
    }
    case ordered_json::value_t::number_float:
        return QVariant(v.get<double>());
    case ordered_json::value_t::string: {
        const auto& s = v.get_ref<const std::string&>();
        if (s == kNaN)
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (s == kInf)
            return QVariant(std::numeric_limits<double>::infinity());
        if (s == kNegInf)
            return QVariant(-std::numeric_limits<double>::infinity());
        return QVariant(QString::fromStdString(s));
    }
    case ordered_json::value_t::boolean:
        return QVariant(QString::fromLatin1(v.get<bool>() ? "true" : "false"));
    default:   // arrays and objects someone wrote into the file by hand
        return QVariant(QString::fromStdString(
            v.dump(-1, ' ', false, ordered_json::error_handler_t::replace)));
    }
}

} // namespace

// ---- TAppSettingSection ---------------------------------------------------------

TAppSettingSection::TAppSettingSection(std::shared_ptr<TDialogSettingsStore> store, const QString& key)
    : FStore(std::move(store)), FKey(key)
{
}

QVariant TAppSettingSection::GetValue(const QString& name) const
{
    return FStore->GetValue(FKey, name);
}

void TAppSettingSection::SetInteger(const QString& name, int value)
{
    FStore->SetValue(FKey, name, value);
}

void TAppSettingSection::SetDouble(const QString& name, double value)
{
    FStore->SetValue(FKey, name, value);
}

bool TAppSettingSection::Save()
{
    return FStore->Save();
}

// ---- TDialogSettingsStore -------------------------------------------------------

struct TDialogSettingsStore::TData {
    mutable std::mutex Mutex;
    ordered_json Root = ordered_json::object();
    bool Modified = false;   // changed since it was loaded or last saved

    void Set(const QString& key, const QString& name, ordered_json value)
    {
        std::lock_guard lock(Mutex);
        ordered_json& section = Root[Utf8(key)];
        if (!section.is_object())
            section = ordered_json::object();
        section[Utf8(name)] = std::move(value);
        Modified = true;
    }
};

std::shared_ptr<TDialogSettingsStore> TDialogSettingsStore::Open(const QString& fileName)
{
    return std::shared_ptr<TDialogSettingsStore>(new TDialogSettingsStore(fileName));
}

TDialogSettingsStore::TDialogSettingsStore(const QString& fileName)
    : FData(std::make_unique<TData>()), FFileName(fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    QByteArray bytes;
    QString error;
    if (!ReadRegularFile(fileName, kMaxTextFileBytes, bytes, error)) {
        // A folder, FIFO or device in the file's place, or a file too large
        // to be settings: start empty and leave it where it is.
        OutputDebugStr(QStringLiteral("Dialog settings not loaded: %1").arg(error));
        return;
    }
    auto root = ParseJson(bytes, &error);
    if (root && root->is_object()) {
        FData->Root = std::move(*root);
        return;
    }
    // Keep the damaged file for whoever wants to repair it; the next save
    // would otherwise overwrite it.
    const QString aside = fileName + ".bad";
    QFile::remove(aside);
    QFile::rename(fileName, aside);
    OutputDebugStr(QStringLiteral("Dialog settings file \"%1\" is not readable (%2); moved to \"%3\"")
                       .arg(fileName, root ? QStringLiteral("not a JSON object") : error, aside));
}

TDialogSettingsStore::~TDialogSettingsStore() = default;

std::unique_ptr<TDialogSettings> TDialogSettingsStore::GetDialogSettings(const QString& key)
{
    return std::make_unique<TDialogSettings>(shared_from_this(), key);
}

QVariant TDialogSettingsStore::GetValue(const QString& key, const QString& name) const
{
    std::lock_guard lock(FData->Mutex);
    const auto section = FData->Root.find(Utf8(key));
    if (section == FData->Root.end() || !section->is_object())
        return QVariant();
    const auto value = section->find(Utf8(name));
    if (value == section->end())
        return QVariant();
    return JsonToVariant(*value);
}

void TDialogSettingsStore::SetValue(const QString& key, const QString& name, int value)
{
    FData->Set(key, name, ordered_json(value));
}

void TDialogSettingsStore::SetValue(const QString& key, const QString& name, double value)
{
    FData->Set(key, name, DoubleToJson(value));
}

bool TDialogSettingsStore::Save()
{
    std::string text;
    {
        std::lock_guard lock(FData->Mutex);
        // Nothing changed: the file already holds what the store holds.
        if (!FData->Modified)
            return true;
        text = FData->Root.dump(2, ' ', false, ordered_json::error_handler_t::replace);
    }
    text += '\n';
    QString error;
    if (!WriteTextFileUtf8(FFileName, QString::fromStdString(text), &error)) {
        OutputDebugStr(error);
        return false;
    }
    std::lock_guard lock(FData->Mutex);
    FData->Modified = false;
    return true;
}

// ---- the process's store --------------------------------------------------------

namespace {
std::mutex& StoreMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<TDialogSettingsStore>& StoreHolder()
{
    static std::shared_ptr<TDialogSettingsStore> store;
    return store;
}
} // namespace

QString DialogSettingsFileName()
{
    return JoinPath(GetSpecialPath(CSIDL_APPDATA), "Pelnor/Pollex/DialogSettings.json");
}

TDialogSettingsStore& DialogSettings()
{
    std::lock_guard lock(StoreMutex());
    auto& store = StoreHolder();
    if (!store)
        store = TDialogSettingsStore::Open(DialogSettingsFileName());
    return *store;
}

void ResetDialogSettingsForTests()
{
    std::shared_ptr<TDialogSettingsStore> old;
    std::lock_guard lock(StoreMutex());
    std::swap(old, StoreHolder());
}

} // namespace pds::host
