// Answers of the operating system: the user's locale, the kernel version, the machine id, the
// screen's DPI, whether a network link is up, and starting a helper program detached.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

// The locale name in force for messages: LC_ALL, else LC_MESSAGES, else LANG (the first that is
// set and not empty); null when none is set.
const char* LocaleName();
// Splits a locale name ("fr_FR.UTF-8@euro") into its language ("fr") and region ("FR"). Either
// is "--" when the name is absent, "C" or "POSIX", or lacks that part. Outputs are always
// terminated (each at most capacity - 1 bytes).
void SplitLocale(const char* locale, char* language, size_t languageCapacity, char* region,
                 size_t regionCapacity);

// The running kernel's version as major * 65536 + minor; -1 when it cannot be read.
int32_t KernelVersion();
// Parses a release text such as "6.1.0-18-amd64"; -1 when it does not start with two numbers.
int32_t ParseKernelRelease(const char* release);

// The first line of the machine-id file (without its line end); false when it cannot be read
// or is empty.
bool ReadMachineId(const char* path, char* out, size_t capacity);
constexpr const char* kMachineIdPath = "/etc/machine-id";

// Horizontal and vertical DPI of display 0; false when the video system cannot tell.
bool DisplayDpi(float* x, float* y);

// True when an interface other than the loopback is up and has an address.
bool NetworkLinkUp();

// Starts `argv[0]` (looked up on PATH) with the argument vector, no shell between, and does not
// wait for it; the child is reaped when it ends. False when it cannot be started.
bool SpawnDetached(const char* const* argv);

}  // namespace host
