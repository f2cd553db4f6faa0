#pragma once

// The panel-page switcher of the UI shell over the panels below it.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "ui/ingame/CPanelGameUI.h"

namespace zoble {

/// Shows one page at a time: a page names the panels it shows; "?" before a name leaves that panel as it is.
class UIServer : public engine::Component {
 public:
  struct Page {
    std::string name;
    std::vector<std::string> panels;
  };
  std::vector<Page> pages;
  std::string defaultPage;
  std::string currentPage;
  std::string previousPage;

  /// The last switcher created.
  static inline engine::Ref<UIServer> main;

  void ShowPage(const std::string& p);
  void ShowPreviousPage() { ShowPage(previousPage); }
  void HideAll();
  /// Time scale 0 while paused, 1 otherwise.
  void SetPause(bool p);

 protected:
  void Awake() override { main = this; }
  void Start() override;

 private:
  std::map<std::string, engine::Ref<CPanel>> panels_;
  std::map<std::string, std::set<std::string>> pageSets_;
};

}  // namespace zoble
