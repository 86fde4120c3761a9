// The document simulator on fixed seeds: each runs its steps on a small company and keeps every check; a failure
// prints the seed and the shortest sequence that shows it. Between them the seeds meet every fault the engine was
// mended of: a number handed out twice, a stale or repeated cancel or conversion, a re-save that leaves lines, due
// rows or vouchers behind, a second save that writes a second document, a negative collection row.
#include "documents/simulation/document_simulator.h"

#include <gtest/gtest.h>

namespace {

constexpr int StepsPerSeed = 100;

class DocumentSimulation : public testing::TestWithParam<std::uint64_t> {};

TEST_P(DocumentSimulation, EveryStepKeepsTheBooksRight)
{
    const std::string failure = simulation::RunSeed(GetParam(), StepsPerSeed);
    EXPECT_TRUE(failure.empty()) << failure;
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, DocumentSimulation, testing::Values(1, 2, 5, 6, 9));

} // namespace
