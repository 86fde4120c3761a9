// The document simulator on fixed seeds: each runs its steps on a small company and keeps every check; a failure
// prints the seed and the shortest sequence that shows it.
#include "documents/simulation/document_simulator.h"

#include <gtest/gtest.h>

namespace {

constexpr int StepsPerSeed = 60;

class DocumentSimulation : public testing::TestWithParam<std::uint64_t> {};

TEST_P(DocumentSimulation, EveryStepKeepsTheBooksRight)
{
    const std::string failure = simulation::RunSeed(GetParam(), StepsPerSeed);
    EXPECT_TRUE(failure.empty()) << failure;
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, DocumentSimulation, testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

} // namespace
