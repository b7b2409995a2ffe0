// Linux default data folder.
#include "ayar/ayar.hpp"

namespace ayar {
std::string_view VarsayilanVeriKlasoru() { return "/var/lib/kestrovane-client"; }
}  // namespace ayar
