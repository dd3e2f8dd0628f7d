/*
 * Implements the process-wide application object, its printf-like formatter and a recorder for
 * messages. Services, procedures, objects and configuration values sit in vectors of key and value
 * pairs that share small lookup helpers and one mutex. That mutex is not recursive, so methods
 * copy what they need under the lock and call out, or let removed entries die, after releasing it.
 * Messages go from ShowMsgFmt through FormatText to ShowMsg and on to the current sink, which
 * TMessageRecorder swaps for its own while it lives.
 */
#include "host/app/Kqapplc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pds::host {

namespace {

// The default sink. It writes UTF-8 whatever the locale is, ignores the flags, and flushes so that
// the text appears at once.
void PrintToStderr(const QString& text, int /*flags*/)
{
    const QByteArray bytes = text.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

// "{6ef8b8af-...}" and "6EF8B8AF-..." name the same interface.
QString NormalizeGuid(const QString& guid)
{
    // Stored keys and looked-up keys both pass through here, so " {6ef8b8af-1} " and "6EF8B8AF-1"
    // both become "{6EF8B8AF-1}". At most one brace is removed from each end.
    QString g = guid.trimmed().toUpper();
    if (g.startsWith('{'))
        g.remove(0, 1);
    if (g.endsWith('}'))
        g.chop(1);
    return '{' + g + '}';
}

template <class V>
auto FindByKey(std::vector<std::pair<QString, V>>& list, const QString& key)
{
    // A linear search with an exact, case-sensitive match. The iterator points into a guarded
    // vector, so it may be used only while the caller holds the lock.
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
}

template <class V>
auto FindByKey(const std::vector<std::pair<QString, V>>& list, const QString& key)
{
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
}

// Adds or replaces; returns the replaced value so that the caller can let it
// die after releasing the lock (a service's destructor may call back in).
template <class V>
[[nodiscard]] V Put(std::vector<std::pair<QString, V>>& list, const QString& key, V value)
{
    // A replaced entry keeps its place in the list, so registering a key again does not change the
    // order that Keys reports.
    auto it = FindByKey(list, key);
    if (it != list.end())
        std::swap(it->second, value);
    else
        list.emplace_back(key, std::move(value));
    return value;
}

template <class V>
QStringList Keys(const std::vector<std::pair<QString, V>>& list)
{
    QStringList keys;
    for (const auto& e : list)
        keys << e.first;
    return keys;
}

// ---- FormatText -------------------------------------------------------------

QString WithThousands(const QString& fixed)
{
    // Skips a minus sign so that no comma follows it: "-123456" becomes "-123,456", not
    // "-,123,456".
    qsizetype start = fixed.startsWith('-') ? 1 : 0;
    qsizetype end = fixed.indexOf('.');
    if (end < 0)
        end = fixed.size();
    QString out = fixed;
    // Works from right to left so that an insertion does not shift the positions still to come:
    // "1234567.89" gets commas at 4 and then at 1, giving "1,234,567.89". "INF" and "NAN" are too
    // short to be changed.
    for (qsizetype i = end - 3; i > start; i -= 3)
        out.insert(i, ',');
    return out;
}

// Fixed notation with `decimals` decimals. The value is first taken to 15
// significant digits (what a double reliably holds) and then rounded half
// away from zero, so 1.005 gives "1.01" and 2.5 gives "3" with no decimals,
// as a user reading the number expects.
QString Fixed(double v, int decimals)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    decimals = std::clamp(decimals, 0, 18);
    // d.dddddddddddddde±x: 15 significant digits and the decimal exponent
    const QString sci = QString::number(std::fabs(v), 'e', 14);
    const qsizetype e = sci.indexOf('e');
    // Joins the digit before the point to the 14 after it: 1.005 gives "100500000000000" with
    // exponent 0.
    const QString sig = sci.left(1) + sci.mid(2, e - 2);
    const int exponent = sci.mid(e + 1).toInt();
    // keep the significant digits down to the last decimal
    const int keep = exponent + 1 + decimals;
    QString digits;
    if (keep >= 0) {
        digits = sig.left(std::min<qsizetype>(keep, sig.size()));
        // Large values or many decimals ask for more than 15 digits; the rest are zeros, not
        // digits the double cannot vouch for.
        while (digits.size() < keep)
            digits += '0';
        if (keep < sig.size() && sig.at(keep) >= '5') {
            // Carries through trailing nines: 9.995 with 2 decimals goes from "999" to "000" and
            // gains a leading 1, ending as "10.00". With no digits kept, as for 0.005, the carry
            // alone supplies the "1" of "0.01".
            qsizetype i = digits.size() - 1;
            for (; i >= 0 && digits.at(i) == '9'; --i)
                digits[i] = '0';
            if (i >= 0)
                digits[i] = QChar(digits.at(i).unicode() + 1);
            else
                digits.prepend('1');
        }
    }
    // Guarantees one digit before the point: "1" with 2 decimals is padded to "001" and then
    // becomes "0.01".
    while (digits.size() < decimals + 1)
        digits.prepend('0');
    if (decimals > 0)
        digits.insert(digits.size() - decimals, '.');
    // A negative value that rounds to zero loses its sign, so -0.001 with 2 decimals gives "0.00"
    // and not "-0.00".
    const bool nonZero = std::any_of(digits.begin(), digits.end(),
                                     [](QChar c) { return c >= '1' && c <= '9'; });
    return (v < 0 && nonZero ? QStringLiteral("-") : QString()) + digits;
}

QString Scientific(double v, int digits)
{
    // d.ddd…E+ddd with `digits` significant digits and at least three
    // exponent digits.
    if (digits < 1)
        digits = 1;
    // Qt counts decimals after the point, one fewer than the significant digits. For 1500 with 3
    // digits it gives "1.50e+03", which leaves here as "1.50E+003".
    QString s = QString::number(v, 'e', digits - 1);
    const qsizetype e = s.indexOf('e');
    if (e < 0)
        return s.toUpper();   // inf, nan
    QString mantissa = s.left(e);
    const QChar sign = s.at(e + 1);
    QString exponent = s.mid(e + 2);
    while (exponent.size() < 3)
        exponent.prepend('0');
    return mantissa + 'E' + sign + exponent;
}

QString General(double v, int digits)
{
    // A count outside 1 to 17 falls back to 15 instead of being clamped to the nearer end.
    if (digits < 1 || digits > 17)
        digits = 15;
    QString s = QString::number(v, 'g', digits);
    const qsizetype e = s.indexOf('e');
    // Without an exponent Qt's text is used as it is, which includes "inf" and "nan" in lower
    // case.
    if (e < 0)
        return s;
    // 1e+20 → 1E20, 1e-05 → 1E-5
    QString mantissa = s.left(e);
    QString sign = s.at(e + 1) == '-' ? QStringLiteral("-") : QString();
    QString exponent = s.mid(e + 2);
    while (exponent.size() > 1 && exponent.startsWith('0'))
        exponent.remove(0, 1);
    return mantissa + 'E' + sign + exponent;
}

bool FormatOne(QChar type, int prec, const QVariant& arg, QString& out)
{
    // Type letters work in either case. `prec` is -1 when the directive has no precision, and each
    // type picks its own default for that.
    switch (type.toLower().unicode()) {
    case 'd': {
        const qlonglong n = arg.toLongLong();
        // Negating the lowest 64-bit value directly would overflow. Adding 1 before the negation
        // and again afterwards in unsigned arithmetic avoids it: -5 becomes 4, then 5.
        QString digits = QString::number(n < 0 ? -(n + 1) + 1ULL : qulonglong(n));
        while (prec > 0 && digits.size() < prec)
            digits.prepend('0');
        // The sign is added after padding and does not count as a digit: -42 with precision 5
        // gives "-00042".
        out = (n < 0 ? QStringLiteral("-") : QString()) + digits;
        return true;
    }
    case 'u':
        out = QString::number(arg.toULongLong());
        while (prec > 0 && out.size() < prec)
            out.prepend('0');
        return true;
    case 'x':
        out = QString::number(arg.toULongLong(), 16).toUpper();
        while (prec > 0 && out.size() < prec)
            out.prepend('0');
        return true;
    case 'f':
        out = Fixed(arg.toDouble(), prec < 0 ? 2 : prec);
        return true;
    case 'n':
        out = WithThousands(Fixed(arg.toDouble(), prec < 0 ? 2 : prec));
        return true;
    case 'e':
        out = Scientific(arg.toDouble(), prec < 0 ? 15 : prec);
        return true;
    case 'g':
        out = General(arg.toDouble(), prec < 0 ? 15 : prec);
        return true;
    case 's':
        out = arg.toString();
        // Precision 0 cuts the text to nothing, while -1 leaves it whole.
        if (prec >= 0 && out.size() > prec)
            out.truncate(prec);
        return true;
    default:
        // Tells FormatText to copy the directive through unchanged.
        return false;
    }
}

} // namespace

QString FormatText(const QString& format, const QVariantList& args)
{
    QString result;
    qsizetype nextArg = 0;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format.at(i);
        if (c != '%') {
            result += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format.at(i + 1) == '%') {
            result += '%';
            i += 2;
            continue;
        }
        // %[index:][-][width][.prec]type
        const qsizetype start = i++;
        auto readNumber = [&](int& value) {
            bool any = false;
            value = 0;
            while (i < n && format.at(i).isDigit()) {
                // The cap keeps a long run of digits from overflowing the int and bounds the
                // padding a width can ask for.
                value = std::min(value * 10 + format.at(i).digitValue(), 100000);
                ++i;
                any = true;
            }
            return any;
        };
        int number = 0;
        qsizetype argIndex = -1;
        // Leading digits can be an index or a width, and only a following colon tells which. For
        // "%5d" the position is restored and the 5 is read again as the width; in "%1:5d" the 1
        // picks the second argument, as indexes start at 0.
        const qsizetype save = i;
        if (readNumber(number) && i < n && format.at(i) == ':')
            argIndex = number, ++i;
        else
            i = save;
        bool left = false;
        if (i < n && format.at(i) == '-')
            left = true, ++i;
        int width = 0;
        readNumber(width);
        int prec = -1;
        if (i < n && format.at(i) == '.') {
            ++i;
            // A point without digits after it sets the precision to 0, so "%.f" prints no decimals
            // while "%f" prints 2.
            readNumber(prec);
        }
        // The text ended inside a directive; what was read is copied, so "50%" stays "50%".
        if (i >= n) {
            result += format.mid(start);
            break;
        }
        const QChar type = format.at(i++);
        // An explicit index also moves the sequence: after "%0:d" a plain "%d" takes argument 1.
        if (argIndex >= 0)
            nextArg = argIndex;
        QString text;
        // A failed directive uses up no argument: "%q %d" with the single argument 7 gives "%q 7",
        // and "%d %d" gives "7 %d".
        if (nextArg >= args.size() || !FormatOne(type, prec, args.at(nextArg), text)) {
            result += format.mid(start, i - start);
            continue;
        }
        ++nextArg;
        // Width is a minimum; longer text is never cut.
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        result += text;
    }
    return result;
}

// ---- TAppSystem ---------------------------------------------------------------

TAppSystem::TAppSystem() : FMessageSink(PrintToStderr) {}

void TAppSystem::ShowMsg(const QString& text, int flags)
{
    // The sink is copied under the lock and called outside it, so it may itself show a message or
    // install another sink. A call already under way on another thread may still reach the old
    // sink after a swap.
    TMessageSink sink;
    {
        std::lock_guard lock(FMutex);
        sink = FMessageSink;
    }
    sink(text, flags);
}

void TAppSystem::ShowMsgFmt(const QString& format, const QVariantList& args, int flags)
{
    ShowMsg(FormatText(format, args), flags);
}

TMessageSink TAppSystem::SetMessageSink(TMessageSink sink)
{
    // FMessageSink therefore never becomes empty through this method, and ShowMsg can call it
    // without a check.
    if (!sink)
        sink = PrintToStderr;
    std::lock_guard lock(FMutex);
    std::swap(FMessageSink, sink);
    return sink;
}

void TAppSystem::RegisterService(const QString& guid, std::shared_ptr<IInterface> service)
{
    if (!service) {
        UnregisterService(guid);
        return;
    }
    // Declared before the lock so that it is destroyed after it: locals die in reverse order, and
    // the old service's destructor may call back into this object. The other registries rely on
    // the same order.
    std::shared_ptr<IInterface> replaced;
    std::lock_guard lock(FMutex);
    replaced = Put(FServices, NormalizeGuid(guid), std::move(service));
}

void TAppSystem::UnregisterService(const QString& guid)
{
    std::shared_ptr<IInterface> removed;   // destroyed after the lock is released
    std::lock_guard lock(FMutex);
    auto it = FindByKey(FServices, NormalizeGuid(guid));
    if (it != FServices.end()) {
        removed = std::move(it->second);
        FServices.erase(it);
    }
}

std::shared_ptr<IInterface> TAppSystem::FindService(const QString& guid) const
{
    std::lock_guard lock(FMutex);
    auto it = FindByKey(FServices, NormalizeGuid(guid));
    // The caller receives shared ownership, so the service survives being unregistered while in
    // use.
    return it != FServices.end() ? it->second : nullptr;
}

QStringList TAppSystem::ServiceGuids() const
{
    std::lock_guard lock(FMutex);
    return Keys(FServices);
}

void TAppSystem::ClearServices()
{
    // Swapping empties the registry under the lock and leaves the destructors to run once the lock
    // is gone; ClearProcs, ClearObjects and ClearLocaleProcs do the same.
    decltype(FServices) removed;
    std::lock_guard lock(FMutex);
    std::swap(removed, FServices);
}

void TAppSystem::RegisterProc(const QString& name, TProc proc)
{
    if (!proc) {
        UnregisterProc(name);
        return;
    }
    // A procedure may own captured objects, so the old one also has to outlive the lock.
    TProc replaced;
    std::lock_guard lock(FMutex);
    replaced = Put(FProcs, name, std::move(proc));
}

void TAppSystem::UnregisterProc(const QString& name)
{
    TProc removed;
    std::lock_guard lock(FMutex);
    auto it = FindByKey(FProcs, name);
    if (it != FProcs.end()) {
        removed = std::move(it->second);
        FProcs.erase(it);
    }
}

std::any TAppSystem::CallProc(const QString& name, const std::any& param)
{
    TProc proc;
    {
        std::lock_guard lock(FMutex);
        auto it = FindByKey(FProcs, name);
        if (it == FProcs.end())
            return {};
        // The copy keeps the procedure alive while it runs, even if it unregisters or replaces
        // itself.
        proc = it->second;
    }
    return proc(param);
}

QStringList TAppSystem::ProcNames() const
{
    std::lock_guard lock(FMutex);
    return Keys(FProcs);
}

void TAppSystem::ClearProcs()
{
    decltype(FProcs) removed;
    std::lock_guard lock(FMutex);
    std::swap(removed, FProcs);
}

void TAppSystem::RegisterObject(const QString& name, std::shared_ptr<IInterface> object)
{
    // A null object removes the name, so the registry holds no null entries and a null from
    // GetObject means the name is absent.
    if (!object) {
        UnregisterObject(name);
        return;
    }
    std::shared_ptr<IInterface> replaced;
    std::lock_guard lock(FMutex);
    replaced = Put(FObjects, name, std::move(object));
}

void TAppSystem::UnregisterObject(const QString& name)
{
    std::shared_ptr<IInterface> removed;
    std::lock_guard lock(FMutex);
    auto it = FindByKey(FObjects, name);
    if (it != FObjects.end()) {
        removed = std::move(it->second);
        FObjects.erase(it);
    }
}

std::shared_ptr<IInterface> TAppSystem::GetObject(const QString& name) const
{
    std::lock_guard lock(FMutex);
    auto it = FindByKey(FObjects, name);
    return it != FObjects.end() ? it->second : nullptr;
}

QStringList TAppSystem::ObjectNames() const
{
    std::lock_guard lock(FMutex);
    return Keys(FObjects);
}

void TAppSystem::ClearObjects()
{
    decltype(FObjects) removed;
    std::lock_guard lock(FMutex);
    std::swap(removed, FObjects);
}

TUnitConfig TAppSystem::GetUnitConfig() const
{
    std::lock_guard lock(FMutex);
    return FUnitConfig;
}

void TAppSystem::SetUnitConfig(const TUnitConfig& config)
{
    std::lock_guard lock(FMutex);
    FUnitConfig = config;
}

int TAppSystem::LanguageId() const
{
    std::lock_guard lock(FMutex);
    return FLanguageId;
}

void TAppSystem::SetLanguageId(int languageId)
{
    std::lock_guard lock(FMutex);
    FLanguageId = languageId;
}

bool TAppSystem::IsSimpChn() const
{
    // Goes through LanguageId, which takes the lock; locking here as well would deadlock.
    return LanguageId() == LANG_SIMPLIFIED_CHINESE;
}

void TAppSystem::RegisterLocaleProc(std::function<void()> proc)
{
    if (!proc)
        return;
    std::lock_guard lock(FMutex);
    // Duplicates are kept: a routine registered twice runs twice, and single routines cannot be
    // removed.
    FLocaleProcs.push_back(std::move(proc));
}

void TAppSystem::RunLocaleProcs()
{
    std::vector<std::function<void()>> procs;
    {
        std::lock_guard lock(FMutex);
        // Works on a snapshot: a routine added during the run waits for the next one, and clearing
        // the list midway does not stop those already copied.
        procs = FLocaleProcs;
    }
    for (const auto& proc : procs)
        proc();
}

void TAppSystem::ClearLocaleProcs()
{
    decltype(FLocaleProcs) removed;
    std::lock_guard lock(FMutex);
    std::swap(removed, FLocaleProcs);
}

QString TAppSystem::GetConfig(const QString& key, const QString& defaultValue) const
{
    std::lock_guard lock(FMutex);
    auto it = FindByKey(FConfig, key);
    // The default is returned only when the key is absent; a key stored with an empty value
    // returns that empty value.
    return it != FConfig.end() ? it->second : defaultValue;
}

void TAppSystem::SetConfig(const QString& key, const QString& value)
{
    std::lock_guard lock(FMutex);
    (void)Put(FConfig, key, value);
}

void TAppSystem::RemoveConfig(const QString& key)
{
    std::lock_guard lock(FMutex);
    auto it = FindByKey(FConfig, key);
    if (it != FConfig.end())
        FConfig.erase(it);
}

void TAppSystem::ClearRegistrations()
{
    // Each call takes and releases the lock itself, so this method must not hold it. Other threads
    // can see the state between two steps.
    ClearServices();
    ClearProcs();
    ClearObjects();
    ClearLocaleProcs();
}

TAppSystem& AppSys()
{
    // Built on the first call, and the language guarantees a single construction even when threads
    // race for it.
    static TAppSystem app;
    return app;
}

// ---- TMessageRecorder -----------------------------------------------------------

TMessageRecorder::TMessageRecorder()
{
    // The sink holds a pointer to this recorder, so the recorder must stay at its address while
    // installed, which the deleted copy operations ensure.
    FPrevious = AppSys().SetMessageSink([this](const QString& text, int flags) {
        FMessages.push_back({text, flags});
    });
}

TMessageRecorder::~TMessageRecorder()
{
    // Recorders that overlap must be destroyed in reverse order of creation; otherwise a sink
    // pointing to a destroyed recorder could be put back.
    AppSys().SetMessageSink(std::move(FPrevious));
}

QStringList TMessageRecorder::Texts() const
{
    QStringList texts;
    for (const auto& m : FMessages)
        texts << m.Text;
    return texts;
}

} // namespace pds::host
