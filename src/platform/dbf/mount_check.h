// The mount check behind dbf::mountWarning(), on a given file-system type
// and mountinfo listing, so that it can be tried on mounts this machine
// does not have.
#pragma once

#include <filesystem>
#include <istream>
#include <string>

namespace bjadi::dbf {

// statfs f_type values of the network file systems looked at.
inline constexpr long kNfsMagic = 0x6969;
inline constexpr long kSmbMagic = 0x517B;
inline constexpr long kCifsMagic = 0xFF534D42;
inline constexpr long kSmb2Magic = 0xFE534D42;
inline constexpr long kFuseMagic = 0x65735546;
inline constexpr long k9pMagic = 0x01021997;
inline constexpr long kCephMagic = 0x00C36400;

std::string mountWarningFor(long fsType, const std::filesystem::path& dataRoot, std::istream& mountinfo);

}  // namespace bjadi::dbf
