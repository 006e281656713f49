#pragma once
// A row of keys for the letters of Spanish that an English keyboard lacks: á é í ó ú ü ñ ¿ ¡,
// in the typing quiz's key style, spread evenly across the row. A key's tag is its index in
// `letters`; the owner adds the action.

#include "ui/kit/UIView.h"
#include "ui/widgets/keyBButton.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace lexivo {

class AccentRow : public UIView {
public:
    static constexpr std::array<std::string_view, 9> letters = {"á", "é", "í", "ó", "ú", "ü", "ñ", "¿", "¡"};
    static constexpr double gap = 5;
    static constexpr double widestKey = 44;

    void initWithFrame(CGRect frame) override;

    const std::vector<std::shared_ptr<keyBButton>>& keys() const { return keys_; }
    // The letter a key types.
    static std::string_view letterOf(long tag);

private:
    std::vector<std::shared_ptr<keyBButton>> keys_;
};

}  // namespace lexivo
