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
