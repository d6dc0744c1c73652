#include "Module/Home/ViewModel/HomeWebAddresses.h"

#include "BuildSettings.h"
#include "Common/Storage/Network/Environment.h"

std::string HomeWebAddresses::faq(bool oversea) {
    return oversea ? BuildSettings::kFAQIntlURL : BuildSettings::kFAQURL;
}

std::string HomeWebAddresses::customerService() {
    return BuildSettings::kCustomerServiceURL;
}

std::string HomeWebAddresses::codeHelp() {
    return BuildSettings::kCodeHelpURL;
}

std::string HomeWebAddresses::userAgreement(bool oversea) {
    return oversea ? BuildSettings::kOverseaTermsURL : BuildSettings::kUserAgreementURL;
}

std::string HomeWebAddresses::privacyPolicy(bool oversea) {
    return oversea ? BuildSettings::kOverseaPrivacyURL : BuildSettings::kPrivacyURL;
}

std::string HomeWebAddresses::webSiteHome() {
    return Environment::webSiteURL();
}

std::string HomeWebAddresses::webSiteDomain() {
    return Environment::webSiteHost();
}
