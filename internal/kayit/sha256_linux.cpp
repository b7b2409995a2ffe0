// SHA-256 through OpenSSL's one-shot EVP digest.
#include <openssl/evp.h>

#include "kayit/sha256.hpp"
#include "temel/metin.hpp"

namespace kayit {

temel::Sonuc<std::string> sha256Hex(std::string_view veri) {
  unsigned char ozet[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(veri.data(), veri.size(), ozet, &n, EVP_sha256(), nullptr) != 1 || n != 32)
    return temel::HataVer("SHA-256 hesaplanamadı");
  return temel::Hex(ozet, n);
}

}  // namespace kayit
