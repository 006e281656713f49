#pragma once
// A request for an ad. The program only ever makes the default one: no keywords, no targeting,
// no extras. It exists as a type so that the calls read like the advertising service's own.

namespace lexivo {

class AdRequest {
public:
    static AdRequest request() { return AdRequest(); }

private:
    AdRequest() = default;
};

}  // namespace lexivo
