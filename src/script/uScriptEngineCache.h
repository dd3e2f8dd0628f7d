#pragma once
// Engines of shape-script files kept for reuse. Compiling a script costs far
// more than running it, and many callers make one shape after another from
// the same file (template requests, the part chooser, batch imports): an
// engine that compiled a file once serves every later shape of that file,
// each starting its program afresh (TMScriptHost::StartProgram), so no value
// of an earlier shape carries over.
//
// An engine is taken out while a shape uses it and given back when the shape
// goes; a second shape of the same file at the same time compiles its own.
// An engine is reused only for the same file (canonical path, language id)
// with the same size, modification time and text; a changed file compiles
// anew. At most Capacity() engines are kept, the least recently given back
// going first. Engines stay on the thread that made them.
#include "host/script/Mscripts.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace pds {

// What identifies one script file's compiled engine.
struct TScriptFileKey {
    QString CanonicalPath;   // empty when the file cannot be resolved: never cached
    qint64 Size = -1;
    qint64 ModifiedNs = 0;
    int LanguageId = 0;

    // The key of a file as it is now on disk.
    static TScriptFileKey Of(const QString& fileName, int languageId);
    bool IsValid() const { return !CanonicalPath.isEmpty(); }
};

class TScriptEngineCache {
public:
    static TScriptEngineCache& Instance();

    // The kept engine of `key` whose script text is `text`, taken out of the
    // cache; null when there is none. A kept engine of the same file with an
    // older key or another text is freed.
    std::unique_ptr<host::TMScriptHost> Take(const TScriptFileKey& key, const QString& text);
    // Keeps `engine`, compiled from `text`, for `key`. The caller has reset
    // the engine's global object; the least recently kept engine goes when
    // the cache is full.
    void Give(const TScriptFileKey& key, const QString& text, std::unique_ptr<host::TMScriptHost> engine);

    std::size_t Count() const;
    std::size_t Capacity() const { return FCapacity; }
    void SetCapacity(std::size_t capacity);
    // Frees every kept engine of this thread.
    void Clear();

private:
    struct TEntries;

    TScriptEngineCache();
    ~TScriptEngineCache();

    std::size_t FCapacity = 16;
    std::unique_ptr<TEntries> FEntries;
};

} // namespace pds
