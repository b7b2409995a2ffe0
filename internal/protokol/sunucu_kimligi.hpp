// The Client ID people read and type: "KV-" and three groups of four symbols
// of Crockford's Base32 alphabet, derived from the machine fingerprint. Pure
// and total: the same fingerprint (whatever its case or surrounding blanks)
// always gives the same 17 characters.
#pragma once

#include <string>
#include <string_view>

namespace protokol {

inline constexpr std::string_view kKimlikAlfabesi = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

std::string SunucuKimligi(std::string_view parmakIzi);

}  // namespace protokol
