#include "DevService/DevService.h"
#include "DevService/ReleasePackageEndpoints.h"
#include "Extension/Data+Encoding.h"

#include <openssl/evp.h>

namespace {

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return hexString(std::span<const std::uint8_t>(digest, length));
}

} // namespace

DevServiceRelease DevService::publishRelease(std::string package, DevServiceRelease release, const std::string& name) {
    if (release.md5.empty())
        release.md5 = md5Hex(package);
    release.url = address() + std::string(DevServiceReleasePackages::kPrefix) + name;
    hook().setPackage(name, std::move(package));
    hook().updateAccount([&](DevServiceAccount& account) { account.release = release; });
    return release;
}
