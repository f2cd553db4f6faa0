#pragma once

namespace zoble::content {

/// The settings popup, the social login's name prompt and the toast.
void RegisterSettingTemplates();

}  // namespace zoble::content
