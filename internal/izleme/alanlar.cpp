// The web collector's two constant domain tables. Both are built once, on
// first use (thread-safe static initialisation), and never change after.
#include "izleme/izleme.hpp"

namespace izleme {

const std::unordered_set<std::string>& ikinciSeviye() {
  static const std::unordered_set<std::string> tablo = {
      // tr
      "com.tr", "net.tr", "org.tr", "gov.tr", "edu.tr", "bel.tr", "k12.tr", "av.tr", "gen.tr", "web.tr",
      "name.tr", "biz.tr", "info.tr", "tv.tr",
      // uk
      "co.uk", "org.uk", "gov.uk", "ac.uk", "me.uk",
      // au
      "com.au", "net.au", "org.au",
      // others
      "co.nz", "co.jp", "com.br", "co.in", "com.de", "com.ru"};
  return tablo;
}

const std::unordered_set<std::string>& gurultuAlanlari() {
  static const std::unordered_set<std::string> tablo = {
      // Microsoft (30)
      "microsoft.com", "office365.com", "windows.com", "windows.net", "windowsupdate.com", "msftconnecttest.com",
      "msftncsi.com", "microsoftedge.com", "msedge.net", "office.com", "office.net", "microsoft365.com", "live.com",
      "outlook.com", "skype.com", "azure.com", "azureedge.net", "azurewebsites.net", "trafficmanager.net",
      "cloudapp.net", "msn.com", "bing.com", "microsoftonline.com", "msauth.net", "msftauth.net",
      "s-microsoft.com", "onedrive.com", "sharepoint.com", "aadrm.com", "msocdn.com",
      // Antivirus vendors (11)
      "eset.com", "eset.net", "e5.sk", "avast.com", "avg.com", "mcafee.com", "symantec.com", "kaspersky.com",
      "bitdefender.com", "norton.com", "sophos.com",
      // Remote-support tools (4)
      "alpemix.com", "teamviewer.com", "anydesk.com", "logmein.com",
      // Google infrastructure (10)
      "gstatic.com", "googleapis.com", "googleusercontent.com", "google-analytics.com", "doubleclick.net",
      "1e100.net", "ggpht.com", "gvt1.com", "gvt2.com", "gvt3.com",
      // Content-delivery and DNS networks (13)
      "akamai.net", "akamaiedge.net", "akamaihd.net", "edgesuite.net", "edgekey.net", "cloudfront.net",
      "fastly.net", "fbcdn.net", "llnwd.net", "cloudflare.com", "cloudflare.net", "cdn77.org", "jsdelivr.net",
      // Analytics and error reporting (4)
      "scorecardresearch.com", "hotjar.com", "sentry.io", "segment.io",
      // Time (1)
      "ntp.org",
      // Special-use and infrastructure names (8)
      "arpa", "in-addr.arpa", "ip6.arpa", "home.arpa", "local", "localhost", "wpad", "root-servers.net"};
  return tablo;
}

}  // namespace izleme
