#include "host/app/Kqapplc.h"

#include <gtest/gtest.h>

#include <QVariantList>

using namespace pds::host;

namespace {

struct IFoo : IInterface {
    virtual int Foo() const = 0;
};
struct IBar : IInterface {
    virtual int Bar() const = 0;
};
struct TFoo : IFoo {
    int Foo() const override { return 42; }
};
struct TBar : IBar {
    int Bar() const override { return 7; }
};

const QString kFooGuid = "{6EF8B8AF-DB19-4EA5-A5C9-A293058A4E3C}";
const QString kBarGuid = "{DF4F1A18-BE7E-477F-B564-28A18CFD5D2E}";

class AppSystemTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        AppSys().ClearRegistrations();
        AppSys().SetLanguageId(LANG_SIMPLIFIED_CHINESE);
        AppSys().SetUnitConfig({});
    }
};

} // namespace

TEST_F(AppSystemTest, SupportsFindsServiceOfTheAskedTypeOnly)
{
    auto bar = std::make_shared<TBar>();
    std::shared_ptr<IFoo> foo = std::make_shared<TFoo>();   // out is reset when absent
    EXPECT_FALSE(Supports(AppSys(), kFooGuid, foo));
    EXPECT_EQ(foo, nullptr);

    AppSys().RegisterService(kFooGuid, std::make_shared<TFoo>());
    AppSys().RegisterService(kBarGuid, bar);

    // GUIDs name the same interface whatever their letter case and braces.
    ASSERT_TRUE(AppSys().Supports("6ef8b8af-db19-4ea5-a5c9-a293058a4e3c", foo));
    EXPECT_EQ(foo->Foo(), 42);

    // A service registered under the GUID but of another type is not offered.
    std::shared_ptr<IFoo> wrong;
    EXPECT_FALSE(AppSys().Supports(kBarGuid, wrong));
    EXPECT_EQ(wrong, nullptr);

    EXPECT_EQ(AppSys().ServiceGuids(), QStringList({kFooGuid, kBarGuid}));

    AppSys().UnregisterService(kFooGuid.toLower());
    EXPECT_FALSE(AppSys().Supports(kFooGuid, foo));
    EXPECT_EQ(AppSys().ServiceGuids(), QStringList({kBarGuid}));
}

TEST_F(AppSystemTest, RegistryHoldsTheOnlyReferenceUntilCleared)
{
    std::weak_ptr<IInterface> watch;
    {
        auto foo = std::make_shared<TFoo>();
        watch = foo;
        AppSys().RegisterService(kFooGuid, foo);
    }
    EXPECT_FALSE(watch.expired());
    AppSys().ClearServices();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(AppSys().ServiceGuids().isEmpty());
}

TEST_F(AppSystemTest, ReplacedAndClearedServicesMayCallTheHostFromTheirDestructor)
{
    // A service that unregisters a procedure when it goes: the registry must
    // not hold its lock while it destroys services.
    struct TCleanup : IInterface {
        ~TCleanup() override { AppSys().UnregisterProc("p"); }
    };
    AppSys().RegisterProc("p", [](const std::any&) { return std::any(); });
    AppSys().RegisterService(kFooGuid, std::make_shared<TCleanup>());
    AppSys().RegisterService(kFooGuid, std::make_shared<TFoo>());   // replaces: old one dies
    EXPECT_TRUE(AppSys().ProcNames().isEmpty());

    AppSys().RegisterProc("p", [](const std::any&) { return std::any(); });
    AppSys().RegisterService(kBarGuid, std::make_shared<TCleanup>());
    AppSys().ClearRegistrations();
    EXPECT_TRUE(AppSys().ProcNames().isEmpty());
}

TEST_F(AppSystemTest, CallProcPassesTypedRecordsAndIsEmptyWhenUnknown)
{
    struct TRecord {
        QStringList Files;
    };
    EXPECT_FALSE(AppSys().CallProc("CheckOptionsForExcel", std::any(1)).has_value());

    AppSys().RegisterProc("CheckOptionsForExcel", [](const std::any& param) {
        auto* rec = std::any_cast<TRecord*>(param);
        rec->Files << "b.xlsx";
        return std::any(qint64(rec->Files.size()));
    });
    // A procedure may call other procedures.
    AppSys().RegisterProc("Outer", [](const std::any& param) {
        return AppSys().CallProc("CheckOptionsForExcel", param);
    });

    TRecord rec{{"a.xlsx"}};
    const std::any result = AppSys().CallProc("Outer", &rec);
    EXPECT_EQ(std::any_cast<qint64>(result), 2);
    EXPECT_EQ(rec.Files, QStringList({"a.xlsx", "b.xlsx"}));
    EXPECT_FALSE(AppSys().CallProc("checkoptionsforexcel", &rec).has_value());   // names are case-sensitive
    EXPECT_EQ(AppSys().ProcNames(), QStringList({"CheckOptionsForExcel", "Outer"}));
}

TEST_F(AppSystemTest, SharedObjectsByName)
{
    EXPECT_EQ(AppSys().GetObject("New3DModel"), nullptr);
    auto foo = std::make_shared<TFoo>();
    AppSys().RegisterObject("New3DModel", foo);
    EXPECT_EQ(AppSys().GetObject("New3DModel"), foo);
    EXPECT_EQ(AppSys().GetObjectAs<IFoo>("New3DModel")->Foo(), 42);
    EXPECT_EQ(AppSys().GetObjectAs<IBar>("New3DModel"), nullptr);
    AppSys().UnregisterObject("New3DModel");
    EXPECT_EQ(AppSys().GetObject("New3DModel"), nullptr);
}

TEST_F(AppSystemTest, MessagesGoToTheRecorderAndTheSinkIsRestored)
{
    QStringList outer;
    const TMessageSink before = AppSys().SetMessageSink([&](const QString& t, int) { outer << t; });
    {
        TMessageRecorder rec;
        AppSys().ShowMsg("加载预定义文件失败: a.js", 0);
        {
            TMessageRecorder inner;
            AppSys().ShowMsg("MapList Count Large than OrgList", 255);
            ASSERT_EQ(inner.Messages().size(), 1u);
            EXPECT_EQ(inner.Messages()[0].Flags, 255);
        }
        AppSys().ShowMsgFmt("Fail to load %s", {QString("x.js")});
        EXPECT_EQ(rec.Texts(), QStringList({"加载预定义文件失败: a.js", "Fail to load x.js"}));
    }
    AppSys().ShowMsg("after");
    EXPECT_EQ(outer, QStringList({"after"}));
    AppSys().SetMessageSink(before);
}

TEST(FormatTextTest, Directives)
{
    struct Case {
        const char* format;
        QVariantList args;
        QString expected;
    };
    const Case cases[] = {
        {"新建%s", {QString("圆环")}, "新建圆环"},
        {"PartID_%d", {-1}, "PartID_-1"},
        {"%d rows, %s", {3, QString("ok")}, "3 rows, ok"},
        {"%.3d|%5d|%-5d|", {7, 42, 42}, "007|   42|42   |"},
        {"%f|%.1f|%.0f|%.0f", {1.005, 2.25, 2.5, 1234.5}, "1.01|2.3|3|1235"},
        {"%.2f|%.2f|%.1f|%.2f", {999.995, 1e-20, -0.01, -3.14159}, "1000.00|0.00|0.0|-3.14"},
        {"%.3f|%f", {1e20, 0.0}, "100000000000000000000.000|0.00"},
        {"%g|%g|%g|%g", {0.1, 1e20, 1e-5, 100.0}, "0.1|1E20|1E-5|100"},
        {"%e", {1500.0}, "1.50000000000000E+003"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%x|%.4x", {255, 255}, "FF|00FF"},
        {"%1:s %0:s %s", {QString("a"), QString("b")}, "b a b"},
        {"%.2s", {QString("abcdef")}, "ab"},
        {"100%%", {}, "100%"},
        {"%d and %d", {1}, "1 and %d"},    // missing argument: kept
        {"%q %s", {QString("z")}, "%q z"}, // unknown type: kept
        {"tail %", {}, "tail %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
}

TEST_F(AppSystemTest, LanguageUnitsLocaleProcsAndConfig)
{
    EXPECT_EQ(AppSys().LanguageId(), 2052);
    EXPECT_TRUE(AppSys().IsSimpChn());
    AppSys().SetLanguageId(LANG_TRADITIONAL_CHINESE);
    EXPECT_FALSE(AppSys().IsSimpChn());

    EXPECT_FALSE(AppSys().GetUnitConfig().Inch);
    AppSys().SetUnitConfig({.Inch = true});
    EXPECT_TRUE(AppSys().GetUnitConfig().Inch);

    QStringList order;
    AppSys().RegisterLocaleProc([&] { order << "a"; });
    AppSys().RegisterLocaleProc([&] { order << "b"; });
    AppSys().RunLocaleProcs();
    EXPECT_EQ(order, QStringList({"a", "b"}));
    AppSys().ClearLocaleProcs();
    AppSys().RunLocaleProcs();
    EXPECT_EQ(order.size(), 2);

    EXPECT_EQ(AppSys().GetConfig("TemplatePath"), QString());
    EXPECT_EQ(AppSys().GetConfig("TemplatePath", "def"), "def");
    AppSys().SetConfig("TemplatePath", "/data/模板");
    EXPECT_EQ(AppSys().GetConfig("TemplatePath"), "/data/模板");
    AppSys().SetConfig("TemplatePath", QString());
    EXPECT_EQ(AppSys().GetConfig("TemplatePath", "def"), QString());   // set, though empty
    AppSys().RemoveConfig("TemplatePath");
    EXPECT_EQ(AppSys().GetConfig("TemplatePath", "def"), "def");
}
