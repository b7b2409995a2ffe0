// Windows default data folder.
#include "ayar/ayar.hpp"

namespace ayar {
std::string_view VarsayilanVeriKlasoru() { return "C:\\ProgramData\\KestrovaneClient"; }
}  // namespace ayar
