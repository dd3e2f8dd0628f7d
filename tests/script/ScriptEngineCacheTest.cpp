// Shape scripts reuse the engine that compiled their file: a reused engine
// makes exactly what a fresh one makes, whatever came before it; a changed
// file compiles anew; the cache stays within its capacity; scripts from
// outside the program folder keep their time limit.
#include "ScriptTestSupport.h"

#include "host/app/Kqlib.h"
#include "host/gks/GksDump.h"
#include "script/uScriptEngineCache.h"
#include "script/uScriptShapes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace pds::testing {
namespace {

using TChanges = std::vector<std::pair<QString, QVariant>>;

class ScriptEngineCache : public ScriptUnitTest {};

// Everything a request of `file` with `changes` gives: the values the
// dimensions end with, the script's verdict and message, and the outline
// dumped in full precision when the script accepts.
std::string Request(const QString& file, const TChanges& changes)
{
    TScriptShapes engine(file);
    std::string out;
    try {
        for (const auto& [name, value] : changes)
            engine.SetDimension(name, value);
    } catch (const std::exception& e) {
        out += std::string("refused: ") + e.what() + "\n";
    }
    for (const auto& e : engine.Dimensions())
        out += (e->Dimension.Name + "=" + e->Value.toString() + "\n").toStdString();
    QString message;
    const bool valid = engine.DimensionsValid(message);
    out += (valid ? "valid " : "invalid ") + message.toStdString() + "\n";
    if (valid) {
        host::TGksShapeList shapes;
        engine.CalcShapes(shapes);
        out += host::DumpShapesText(shapes);
        shapes.FreeShapes();
    }
    return out;
}

// The defaults, then each numeric dimension moved off its default alone, then
// all of them at once.
std::vector<TChanges> ChangeTable(const QString& file)
{
    TScriptShapes engine(file);
    std::vector<TChanges> table{{}};
    TChanges all;
    for (const auto& e : engine.Dimensions()) {
        const TShapeDimension& d = e->Dimension;
        if (d.DataType == varString)
            continue;
        const double moved = d.DataType == varInteger ? d.Default + 1 : d.Default * 1.1 + 0.5;
        const QVariant value = d.DataType == varInteger ? QVariant(int(moved)) : QVariant(moved);
        table.push_back({{d.Name, value}});
        all.push_back({d.Name, value});
    }
    table.push_back(all);
    return table;
}

TEST_F(ScriptEngineCache, ReusedEnginesMakeWhatFreshOnesMakeInAnyOrder)
{
    const QStringList scripts = host::ListFiles(host::ProgramDir() + "ScriptShapes/", {"*.js"});
    ASSERT_FALSE(scripts.isEmpty());
    auto& cache = TScriptEngineCache::Instance();
    const std::size_t capacity = cache.Capacity();
    for (const QString& name : scripts) {
        const QString file = host::ProgramDir() + "ScriptShapes/" + name;
        SCOPED_TRACE(name.toStdString());
        const std::vector<TChanges> table = ChangeTable(file);

        cache.SetCapacity(0);   // every request compiles its own engine
        std::vector<std::string> fresh;
        for (const TChanges& changes : table)
            fresh.push_back(Request(file, changes));
        cache.SetCapacity(capacity);

        // Forwards, backwards and the defaults between the changes, one
        // engine serving every request.
        std::vector<size_t> order;
        for (size_t i = 0; i < table.size(); ++i)
            order.push_back(i);
        for (size_t i = table.size(); i-- > 0;)
            order.push_back(i);
        for (size_t i = 1; i < table.size(); ++i) {
            order.push_back(i);
            order.push_back(0);
        }
        for (size_t i : order)
            EXPECT_EQ(Request(file, table[i]), fresh[i]) << "request " << i;
        EXPECT_EQ(cache.Count(), 1u);
    }
}

TEST_F(ScriptEngineCache, ScriptGlobalsStartFromTheScriptsDefaults)
{
    // State kept in top-level variables, in the global object (undeclared
    // names, "this") and in a global's object.
    const QString file = WriteScript("stateful.js",
                                     "var seen = [];\n"
                                     "var box = {w: 1};\n"
                                     "function DimensionsInitial() { AddDimFloat('W', 'W', 1, 100, 0); }\n"
                                     "function DimensionsChange(name, value) {\n"
                                     "  seen.push(value); box.w = value; implicitW = value; this.viaThis = value;\n"
                                     "}\n"
                                     "function DimensionsValid(result) {\n"
                                     "  result.ErrMsg = seen.length + ' ' + box.w + ' ' + typeof implicitW + ' ' +\n"
                                     "                  typeof viaThis;\n"
                                     "}\n"
                                     "function CalcGksShapes(shapes) {}\n");
    {
        TScriptShapes first(file);
        first.SetDimension("W", 7.0);
        QString message;
        first.DimensionsValid(message);
        EXPECT_EQ(message, "1 7 number number");
    }
    TScriptShapes second(file);
    QString message;
    second.DimensionsValid(message);
    EXPECT_EQ(message, "0 1 undefined undefined");
    EXPECT_EQ(second.ScriptHost().Engine().globalObject().property("box").property("w").toInt(), 1);
}

TEST_F(ScriptEngineCache, AChangedFileIsCompiledAnew)
{
    // Same size, written at once: only the text tells the versions apart.
    const auto script = [](int def) {
        return QString("function DimensionsInitial() { AddDimFloat('W', 'W', %1, 100, 0); }\n").arg(def) +
               ContractStubs();
    };
    const QString file = WriteScript("changing.js", script(1));
    {
        TScriptShapes engine(file);
        EXPECT_EQ(engine.Dimensions()[0]->Value, QVariant(1.0));
    }
    WriteScript("changing.js", script(2));
    TScriptShapes engine(file);
    EXPECT_EQ(engine.Dimensions()[0]->Value, QVariant(2.0));
}

TEST_F(ScriptEngineCache, StaysWithinItsCapacityOverManyFiles)
{
    auto& cache = TScriptEngineCache::Instance();
    for (int i = 0; i < 1000; ++i) {
        const QString file = WriteScript(QString("many/%1.js").arg(i),
                                         QString("function DimensionsInitial() { AddDimInt('N', 'N', %1, 10000, 0); }\n")
                                                 .arg(i) +
                                             ContractStubs());
        TScriptShapes engine(file);
        ASSERT_EQ(engine.Dimensions()[0]->Value, QVariant(i));
    }
    EXPECT_EQ(cache.Count(), cache.Capacity());
}

TEST_F(ScriptEngineCache, ALoopingForeignScriptStillStops)
{
    const QString file = WriteScript("looping.js",
                                     "function DimensionsInitial() { AddDimFloat('W', 'W', 1, 100, 0); }\n"
                                     "function DimensionsChange(name, value) { while (true) {} }\n"
                                     "function DimensionsValid(result) {}\n"
                                     "function CalcGksShapes(shapes) {}\n");
    { TScriptShapes first(file); }
    TScriptShapes reused(file);   // from the cache
    ASSERT_EQ(reused.ScriptHost().TimeLimit(), ForeignScriptTimeLimitMs);
    reused.ScriptHost().SetTimeLimit(100);   // the same watchdog, sooner
    try {
        reused.SetDimension("W", 2.0);
        ADD_FAILURE() << "the loop was not stopped";
    } catch (const host::EScriptError& e) {
        EXPECT_TRUE(e.Message().startsWith("The script was stopped")) << e.what();
    }
}

} // namespace
} // namespace pds::testing
