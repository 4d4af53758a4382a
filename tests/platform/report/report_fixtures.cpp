/*
 * Builds reports from template text, reads back the texts of laid items by form and name, and
 * substitutes Noto faces for the Chinese font names.
 */
#include "report_fixtures.h"

#include <gtest/gtest.h>

#include <QFont>

namespace reporttest {

std::shared_ptr<platform::report::Report> FromText(const std::string& text) {
  auto report = std::make_shared<platform::report::Report>();
  EXPECT_TRUE(report->LoadFromText(text)) << report->LastError();
  return report;
}

std::string TravelClaimTemplatePath() { return TAVRIN_SOURCE_DIR "/resources/reports/travel_claim.rpt"; }

void UseChineseFonts() {
  QFont::insertSubstitution("宋体", "Noto Serif CJK SC");
  QFont::insertSubstitution("仿宋", "Noto Serif CJK SC");
  QFont::insertSubstitution("黑体", "Noto Sans CJK SC");
}

std::vector<std::string> Texts(const platform::report::LaidReport& laid, int form, const std::string& name) {
  std::vector<std::string> out;
  for (const auto* item : laid.ItemsNamed(form, name)) out.push_back(item->text);
  return out;
}

std::string Text(const platform::report::LaidReport& laid, int form, const std::string& name) {
  // The count check does not stop the test: with duplicates the first item's text comes back, with
  // none an empty string, so front() is not called on an empty list.
  const auto texts = Texts(laid, form, name);
  EXPECT_EQ(texts.size(), 1u) << "items named " << name << " on form " << form;
  return texts.empty() ? std::string() : texts.front();
}

}  // namespace reporttest
