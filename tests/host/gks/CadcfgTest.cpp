/*
 * Checks that the configuration is one shared object whose sections and values exist once written,
 * give the caller's default when missing or of another type, and are gone after a reset.
 */
#include "host/gks/Cadcfg.h"

#include <gtest/gtest.h>

using namespace pds::host;

TEST(Cadcfg, SectionsHoldNamedValuesWithDefaultsForMissingOnes)
{
    TCADConfig& cfg = CADConfig();
    // The object outlives this test, so whatever earlier code left in it is cleared first.
    cfg.Reset();
    EXPECT_EQ(&cfg, &CADConfig());
    EXPECT_EQ(cfg.FindSection("Paths"), nullptr);
    EXPECT_EQ(cfg.Section("Paths").GetStr("TemplatePath", ""), "");
    EXPECT_TRUE(cfg.Section("Paths").GetValue("TemplatePath").isNull());
    cfg.Section("Paths").SetStr("TemplatePath", "/data/模板");
    EXPECT_EQ(CADConfig().FindSection("Paths")->GetStr("TemplatePath"), "/data/模板");

    cfg.SetDouble("Tol", 0.5);
    cfg.SetStr("Text", "abc");
    EXPECT_EQ(cfg.GetDouble("Tol", 1.0), 0.5);
    EXPECT_EQ(cfg.GetDouble("Text", 1.0), 1.0); // does not convert
    EXPECT_EQ(cfg.GetInteger("Missing", 7), 7);

    cfg.ImportSettings.SwitchA = false;
    cfg.QuietImport = true;
    cfg.Reset();
    EXPECT_TRUE(cfg.ImportSettings.SwitchA);
    EXPECT_FALSE(cfg.QuietImport);
    EXPECT_EQ(cfg.FindSection("Paths"), nullptr);
    EXPECT_FALSE(cfg.Contains("Tol"));
}
