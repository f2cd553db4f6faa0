/*
 * Switches the UI between named pages by activating the panels a page lists and deactivating the
 * rest. Start indexes panels and pages by name, which ShowPage relies on.
 */
#include "ui/UIServer.h"


#include "engine/Time.h"

namespace zoble {

using namespace zoble::engine;

void UIServer::Start() {
  for (CPanel* panel : GetComponentsInChildren<CPanel>(true)) panels_[panel->gameObject()->name()] = panel;
  for (const auto& page : pages) pageSets_[page.name] = std::set<std::string>(page.panels.begin(), page.panels.end());
  if (!defaultPage.empty()) ShowPage(defaultPage);
}

void UIServer::ShowPage(const std::string& page) {
  const std::string p = page;  // may be previousPage itself, which changes below
  // Dropped, not queued, while a panel clip is counted as running.
  if (CPanel::uiAnimation > 0 || p == currentPage) return;
  previousPage = currentPage;
  currentPage = p;
  // An unknown page gets an empty set here, so every panel is hidden.
  const auto& names = pageSets_[p];
  for (auto& [name, panel] : panels_) {
    if (!panel) continue;
    if (names.count("?" + name)) continue;
    panel->SetActive(names.count(name) != 0);
  }
}

void UIServer::HideAll() {
  for (auto& [name, panel] : panels_)
    if (panel) panel->SetActive(false);
}

void UIServer::SetPause(bool p) { Time::timeScale(p ? 0.f : 1.f); }

}  // namespace zoble
