#pragma once

namespace zoble::content {

/// Registers the coin shop (regular and double-coin) and the failed-purchase popup.
void RegisterShopTemplates();

}  // namespace zoble::content
