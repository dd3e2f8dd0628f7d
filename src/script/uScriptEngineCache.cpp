/*
 * Keeps idle script engines for reuse, each tied to a script file's state, its text and the thread
 * that gave it back. Give puts an engine at the front of a mutex-guarded list and Take moves a
 * matching one out, so ownership passes between cache and borrower. Entries beyond the capacity
 * leave from the back. Engines to be discarded move to a local list first and are destroyed after
 * the mutex is released.
 */
#include "script/uScriptEngineCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>

#include <list>
#include <mutex>

namespace pds {

TScriptFileKey TScriptFileKey::Of(const QString& fileName, int languageId)
{
    TScriptFileKey key;
    key.LanguageId = languageId;
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    struct stat st {};
    // For a missing file or one that is not regular, the key keeps its default path, size and
    // time.
    if (canonical.isEmpty() || ::stat(QFile::encodeName(canonical).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return key;
    key.CanonicalPath = canonical;
    key.Size = qint64(st.st_size);
    // The nanosecond part can tell apart two saves within the same second.
    key.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return key;
}

namespace {

struct TEntry {
    TScriptFileKey Key;
    QString Text;
    // The thread that called Give; Take and Clear pass over entries of other threads.
    QThread* Thread = nullptr;
    std::unique_ptr<host::TMScriptHost> Engine;
};

// Drops the oldest entries beyond `capacity` into `dropped`.
void TrimTo(std::list<TEntry>& list, std::size_t capacity, std::list<TEntry>& dropped)
{
    // Splicing relinks the node, so no engine is destroyed while the caller holds the lock.
    while (list.size() > capacity)
        dropped.splice(dropped.end(), list, std::prev(list.end()));
}

} // namespace

// Most recently given back first.
struct TScriptEngineCache::TEntries {
    std::mutex Mutex;
    std::list<TEntry> List;
};

TScriptEngineCache::TScriptEngineCache() : FEntries(std::make_unique<TEntries>())
{
    // Engines go before the application object that their objects need.
    if (QCoreApplication::instance())
        qAddPostRoutine([] { TScriptEngineCache::Instance().Clear(); });
}

TScriptEngineCache::~TScriptEngineCache() = default;

TScriptEngineCache& TScriptEngineCache::Instance()
{
    static TScriptEngineCache cache;
    return cache;
}

std::unique_ptr<host::TMScriptHost> TScriptEngineCache::Take(const TScriptFileKey& key, const QString& text)
{
    if (!key.IsValid())
        return nullptr;
    std::unique_ptr<host::TMScriptHost> found;
    std::list<TEntry> stale;
    {
        std::lock_guard lock(FEntries->Mutex);
        QThread* thread = QThread::currentThread();
        for (auto it = FEntries->List.begin(); it != FEntries->List.end();) {
            if (it->Thread != thread || it->Key.CanonicalPath != key.CanonicalPath ||
                it->Key.LanguageId != key.LanguageId) {
                ++it;
                continue;
            }
            // Fetched first, because the current node is about to be erased or moved to another
            // list.
            auto next = std::next(it);
            // The first exact match is the one given back last. Any further entry of this thread
            // for the same file and language is dropped, even an identical one.
            if (!found && it->Key.Size == key.Size && it->Key.ModifiedNs == key.ModifiedNs && it->Text == text) {
                found = std::move(it->Engine);
                FEntries->List.erase(it);
            } else {
                stale.splice(stale.end(), FEntries->List, it);   // the file changed
            }
            it = next;
        }
    }
    return found;   // stale engines are freed here, outside the lock
}

void TScriptEngineCache::Give(const TScriptFileKey& key, const QString& text, std::unique_ptr<host::TMScriptHost> engine)
{
    // The parameter owns the engine, so one that is refused here is destroyed.
    if (!key.IsValid() || !engine || FCapacity == 0)
        return;
    std::list<TEntry> dropped;
    {
        std::lock_guard lock(FEntries->Mutex);
        FEntries->List.push_front(TEntry{key, text, QThread::currentThread(), std::move(engine)});
        TrimTo(FEntries->List, FCapacity, dropped);
    }
}

std::size_t TScriptEngineCache::Count() const
{
    std::lock_guard lock(FEntries->Mutex);
    return FEntries->List.size();
}

void TScriptEngineCache::SetCapacity(std::size_t capacity)
{
    // Declared before the lock and therefore destroyed after it.
    std::list<TEntry> dropped;
    std::lock_guard lock(FEntries->Mutex);
    FCapacity = capacity;
    TrimTo(FEntries->List, FCapacity, dropped);
}

void TScriptEngineCache::Clear()
{
    std::list<TEntry> dropped;
    {
        std::lock_guard lock(FEntries->Mutex);
        QThread* thread = QThread::currentThread();
        for (auto it = FEntries->List.begin(); it != FEntries->List.end();) {
            auto next = std::next(it);
            if (it->Thread == thread)
                dropped.splice(dropped.end(), FEntries->List, it);
            it = next;
        }
    }
}

} // namespace pds
