#pragma once
// Fills the public object and creates the shared service objects and the first data
// module; Finalize releases what the start-up routine created, in reverse order.
#include <string>

class TSysInitialization {
public:
    TSysInitialization() = delete;

    // PublicObject must exist and the application object must run.
    static void Initialize();
    static void Finalize() noexcept;
};

namespace startup {

// The connection string of the database of the program file `exeName` (a full path), as
// Initialize puts it into the public object.
std::string ProgramConnectionString(const std::string& exeName);

}  // namespace startup
