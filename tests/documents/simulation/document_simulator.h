// A deterministic simulator of document lifecycles: a seed gives a sequence of what the document windows do to
// sales invoices, waybills and orders of a small company on the embedded server, and after every step the
// figures an accountant relies on are checked. A failing sequence is shrunk to the shortest one that still fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simulation {

// What a step does; its details (which document, which lines, which number) follow from its own seed and the
// documents stored when it runs, so that a sequence with steps taken out still means something.
enum class Action : std::uint8_t {
    NewInvoice,
    NewWaybill,
    NewOrder,
    SaveTwice,
    Resave,
    Hold,
    ConvertWaybill,
    ConvertOrder,
    Cancel,
    Renumber,
    Collect,
};

struct Step {
    Action action;
    std::uint32_t seed;
};

// The steps of a seed.
std::vector<Step> Steps(std::uint64_t seed, int count);

// The result of a run: empty when every step kept every check; else the check that failed and the steps as they
// ran, one line each.
struct Outcome {
    std::string failure;
    std::vector<std::string> done;
    bool Passed() const { return failure.empty(); }
};

// Runs the steps on a fresh company.
Outcome Run(const std::vector<Step>& steps);

// Runs a seed; on a failure, shrinks the sequence and gives the seed, the failed check and the shortest sequence
// found that fails the same check. Empty when the seed passes.
std::string RunSeed(std::uint64_t seed, int count);

} // namespace simulation
