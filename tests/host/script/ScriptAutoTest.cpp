#include "host/script/Mscripts.h"
#include "host/script/ScriptAuto.h"

#include <gtest/gtest.h>

namespace pds::host {
namespace {

struct TBase {
    virtual ~TBase() = default;
    int V = 1;
};
struct TDerived : TBase {};
struct TOther {};

// Counts how many are alive, so that a test sees what a wrapper freed.
struct TCounted : TBase {
    static inline int Alive = 0;
    TCounted() { ++Alive; }
    ~TCounted() override { --Alive; }
};

TEST(ScriptAuto, WrapperUnwrapsAsItsTypeAndBasesAndNeverOwns)
{
    TDerived d;
    std::unique_ptr<QObject> w(SR(&d));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Unwrap<TDerived>(w.get()), &d);
    EXPECT_EQ(Unwrap<TBase>(w.get()), static_cast<TBase*>(&d));
    EXPECT_EQ(Unwrap<TOther>(w.get()), nullptr);
    EXPECT_EQ(qobject_cast<TAutoObject*>(w.get())->TypeName(), "TDerived");
    w.reset();
    EXPECT_EQ(d.V, 1);   // still alive
    EXPECT_EQ(SR<TDerived>(nullptr), nullptr);
    EXPECT_EQ(Unwrap<TBase>(static_cast<QObject*>(nullptr)), nullptr);
}

// What becomes of the object when its wrapper goes, by who holds it.
TEST(ScriptAuto, WrapperFreesOnlyWhatTheScriptStillHolds)
{
    struct TCase {
        const char* Name;
        bool New;        // made by SRNew (the script's), else SR (borrowed)
        bool HandOver;   // a list took it over
        int AliveAfter;
    };
    const TCase cases[] = {
        {"dropped by the script", true, false, 0},
        {"handed to a list", true, true, 1},
        {"borrowed", false, false, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* object = new TCounted;
        auto* w = qobject_cast<TAutoObject*>(c.New ? SRNew(object) : SR(object));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Hold(), c.New ? TAutoObject::THold::Script : TAutoObject::THold::Borrowed);
        if (c.HandOver)
            w->HandOver();
        delete w;
        EXPECT_EQ(TCounted::Alive, c.AliveAfter);
        if (TCounted::Alive)
            delete object;
    }
    EXPECT_EQ(TCounted::Alive, 0);
}

TEST(ScriptAuto, ReleasedOrDeletedWrapperNamesNothing)
{
    auto* object = new TCounted;
    std::unique_ptr<QObject> released(SRNew(object));
    auto* w = qobject_cast<TAutoObject*>(released.get());
    w->Release();
    EXPECT_EQ(Unwrap<TBase>(released.get()), nullptr);
    released.reset();
    EXPECT_EQ(TCounted::Alive, 1);   // released, not freed
    delete object;

    std::unique_ptr<QObject> deleted(SR(new TCounted));
    qobject_cast<TAutoObject*>(deleted.get())->DeleteObject();
    EXPECT_EQ(TCounted::Alive, 0);
    EXPECT_EQ(Unwrap<TCounted>(deleted.get()), nullptr);
    qobject_cast<TAutoObject*>(deleted.get())->DeleteObject();   // nothing left to free
}

// A new object the script drops is freed when the garbage collector or the
// engine frees its wrapper.
TEST(ScriptAuto, EngineFreesWhatAScriptDropped)
{
    {
        TMScriptHost host;
        host.AddCode("function keep(x) { var y = x; y = null; }", "drop.js");
        host.Run("keep", {host.Object(SRNew(new TCounted))});
        EXPECT_LE(TCounted::Alive, 1);
    }
    EXPECT_EQ(TCounted::Alive, 0);
}

TEST(ScriptAuto, ReferencesTravelThroughScripts)
{
    TDerived d;
    TMScriptHost host;
    host.AddCode("function echo(x) { return x; }\nfunction name(x) { return x.TypeName(); }", "a.js");
    const QJSValue back = host.Run("echo", {host.Object(SR(&d))});
    EXPECT_EQ(Unwrap<TBase>(back), static_cast<TBase*>(&d));
    EXPECT_EQ(host.Run("name", {host.Object(SR(&d))}).toString(), "TDerived");
    EXPECT_EQ(Unwrap<TBase>(host.Value(3)), nullptr);
}

} // namespace
} // namespace pds::host
