/*
 * Builds a mailto: link with two comma-separated recipients and an encoded subject and body, which
 * launchEmail passes to the host to open.
 */
#include "screens/ueber_mich_state.h"

#include "screens/app_texte.h"
#include "util/uri_kodierung.h"

namespace orvel {

std::string UeberMichState::mailLinkText() { return kEntwicklerMail; }

std::string UeberMichState::feedbackMailUri() {
  return std::string("mailto:") + kEntwicklerMail + "," + kSupportMail + "?" +
         encodeQueryParameters({{"subject", kMailBetreff}, {"body", kMailText}});
}

void UeberMichState::launchEmail() { _host.launchUrl(feedbackMailUri()); }

}  // namespace orvel
