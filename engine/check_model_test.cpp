/*
 * Checks which beam models check_model accepts and the exact message for those it refuses. Each
 * refusal takes the same sound beam, spoils it with a small function and compares the text of the
 * ModelError, a JSON pointer followed by the fault. check_model stops at the first fault, in the
 * order spans, supports, loads, cases, sections, stability, so a case aimed at a late check must
 * leave the earlier ones satisfied. The remaining tests cover the ways of holding a beam, rounding
 * at its far end, and a mechanism that only solve detects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/engine.h"
#include "engine/influence.h"

namespace engine {
namespace {

// Two spans on three pins with one load of each kind: sound as it stands.
Model sound_beam() {
  Model m;
  m.spans = {{4, 1000, 0}, {5, 1000, 0}};
  m.supports.assign(3, Support{true, false, 0, 0});
  // The cases below pick loads by position, so the order matters: loads[6] is the settlement.
  // After the type come the index, the value, then from, to and at. The index counts from 0 and
  // means a node for the last three loads, a span for the others.
  m.loads = {{LoadType::udl, 0, 10},
             {LoadType::patch, 1, 5, 1, 4},
             {LoadType::point, 1, 20, 0, 0, 2.5},
             {LoadType::couple, 0, 3, 0, 0, 4},
             {LoadType::node_point, 2, 7},
             {LoadType::node_couple, 0, 1},
             {LoadType::settlement, 1, 0.01}};
  // Both ends of the beam, 4 + 5 = 9 long; the ends themselves are allowed.
  m.at = {0, 9};
  return m;
}

// `what` becomes the test's name, so it must be unique and hold only letters, digits and
// underscores; `spoil` changes a fresh sound beam in place.
struct Refusal {
  const char* what;
  std::function<void(Model&)> spoil;
  const char* message;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, NamesThePlaceAndTheFault) {
  Model m = sound_beam();
  GetParam().spoil(m);
  try {
    // check_model first makes the quick pass of plainly_sound and names faults in spans, supports,
    // loads or sections only when that pass fails. A fault the quick pass overlooked would
    // therefore end in "accepted" below, so these cases also keep the two sets of checks in step.
    check_model(m);
    FAIL() << "accepted";
  } catch (const ModelError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Pointers count from 0 and messages from 1: index 2 in the first load gives "/loads/0/span" but
// "span 3". A "/" in a case's name is written "~1" in the pointer, so "Q/1" becomes "Q~11". A
// section at 9.000000000001 is refused because the allowance at the beam's end covers only the
// rounding of the sum of the spans, about 4e-15 here.
INSTANTIATE_TEST_SUITE_P(
    CheckModel, Refused,
    testing::Values(
        Refusal{"no_spans", [](Model& m) { m.spans.clear(); m.supports.resize(1); m.loads.clear(); m.at.clear(); },
                "/spans: a beam needs at least one span"},
        Refusal{"zero_length", [](Model& m) { m.spans[1].length = 0; },
                "/spans/1/length: must be a number greater than 0"},
        Refusal{"negative_EI", [](Model& m) { m.spans[0].EI = -1; }, "/spans/0/EI: must be a number greater than 0"},
        Refusal{"infinite_EI", [](Model& m) { m.spans[0].EI = inf; }, "/spans/0/EI: not a finite number"},
        Refusal{"nan_length", [](Model& m) { m.spans[0].length = nan; }, "/spans/0/length: not a finite number"},
        Refusal{"negative_foundation", [](Model& m) { m.spans[1].foundation = -5; },
                "/spans/1/foundation: must not be negative"},
        Refusal{"supports_count", [](Model& m) { m.supports.pop_back(); },
                "/supports: the beam has 3 nodes but 2 supports"},
        Refusal{"one_support", [](Model& m) { m.supports.resize(1); },
                "/supports: the beam has 3 nodes but 1 support"},
        Refusal{"negative_spring", [](Model& m) { m.supports[2].spring = -1; },
                "/supports/2/spring: must not be negative"},
        Refusal{"negative_rotational_spring", [](Model& m) { m.supports[0].rotational_spring = -1; },
                "/supports/0/rotational_spring: must not be negative"},
        Refusal{"no_such_span", [](Model& m) { m.loads[0].index = 2; },
                "/loads/0/span: there is no span 3 (the beam has 2)"},
        Refusal{"no_such_node", [](Model& m) { m.loads[4].index = 3; },
                "/loads/4/node: there is no node 4 (the beam has 3)"},
        Refusal{"negative_node", [](Model& m) { m.loads[5].index = -1; },
                "/loads/5/node: there is no node 0 (the beam has 3)"},
        Refusal{"point_outside", [](Model& m) { m.loads[2].at = 5.5; },
                "/loads/2/at: 5.5 is outside the span (0 to 5)"},
        Refusal{"couple_before_start", [](Model& m) { m.loads[3].at = -0.1; },
                "/loads/3/at: -0.1 is outside the span (0 to 4)"},
        Refusal{"patch_from_outside", [](Model& m) { m.loads[1].from = -1; },
                "/loads/1/from: -1 is outside the span (0 to 5)"},
        Refusal{"patch_to_outside", [](Model& m) { m.loads[1].to = 6; },
                "/loads/1/to: 6 is outside the span (0 to 5)"},
        Refusal{"patch_reversed", [](Model& m) { m.loads[1].from = 4.5; },
                "/loads/1/to: the patch ends before it begins"},
        Refusal{"infinite_udl", [](Model& m) { m.loads[0].value = inf; }, "/loads/0/w: not a finite number"},
        Refusal{"nan_point", [](Model& m) { m.loads[2].value = nan; }, "/loads/2/P: not a finite number"},
        Refusal{"nan_couple", [](Model& m) { m.loads[5].value = nan; }, "/loads/5/M: not a finite number"},
        Refusal{"nan_settlement", [](Model& m) { m.loads[6].value = nan; }, "/loads/6/d: not a finite number"},
        Refusal{"nan_at", [](Model& m) { m.loads[2].at = nan; }, "/loads/2/at: not a finite number"},
        Refusal{"settlement_at_free_node",
                [](Model& m) {
                  // Frees the node of the settlement. The pins at the two ends still hold the
                  // beam, so the settlement is the only fault.
                  m.supports[1] = Support{};
                  m.supports[0].fix_rotation = true;
                },
                "/loads/6/node: a settlement needs a support or a spring at node 2"},
        Refusal{"section_outside", [](Model& m) { m.at[1] = 9.5; }, "/at/1: 9.5 is outside the beam (0 to 9)"},
        Refusal{"section_just_past_the_end", [](Model& m) { m.at[1] = 9.000000000001; },
                "/at/1: 9.000000000001 is outside the beam (0 to 9)"},
        Refusal{"point_just_past_the_end", [](Model& m) { m.loads[2].at = 5.0000001; },
                "/loads/2/at: 5.0000001 is outside the span (0 to 5)"},
        Refusal{"section_nan", [](Model& m) { m.at[0] = nan; }, "/at/0: not a finite number"},
        Refusal{"negative_points", [](Model& m) { m.points_per_span = -1; }, "/points_per_span: must not be negative"},
        Refusal{"free_free_span",
                [](Model& m) {
                  m.spans.resize(1);
                  m.supports.assign(2, Support{});
                  // The old loads and sections refer to the span just removed, and would be
                  // refused before the stability check was reached.
                  m.loads = {{LoadType::udl, 0, 1}};
                  m.at.clear();
                },
                "/supports: the beam is a mechanism: no support, spring or foundation holds it up"},
        Refusal{"guided_only",
                [](Model& m) {
                  m.supports.assign(3, Support{false, true, 0, 0});
                  // Drops the settlement: with no node held vertically, it would be refused first,
                  // as "/loads/6/node".
                  m.loads.pop_back();
                },
                "/supports: the beam is a mechanism: no support, spring or foundation holds it up"},
        Refusal{"one_pin_turns",
                [](Model& m) {
                  m.supports.assign(3, Support{});
                  // The spring stands at the settlement's node, so that load passes and the
                  // stability check finds one vertical restraint and no rotational one.
                  m.supports[1].spring = 100;
                },
                "/supports: the beam is a mechanism: it can turn about node 2, the only support that holds it up"},
        Refusal{"case_load_outside",
                [](Model& m) { m.cases = {{"Q/1", {{LoadType::point, 0, 1, 0, 0, 6}}, true}}; },
                "/cases/Q~11/loads/0/at: 6 is outside the span (0 to 4)"},
        Refusal{"case_settlement_unheld",
                [](Model& m) {
                  m.supports[2] = Support{};
                  m.loads.pop_back();
                  // The pointer names the case by its name, D, not by its position, 1.
                  m.cases = {{"G", {}, false}, {"D", {{LoadType::settlement, 2, 0.01}}, false}};
                },
                "/cases/D/loads/0/node: a settlement needs a support or a spring at node 3"},
        Refusal{"factor_not_finite",
                [](Model& m) {
                  m.cases = {{"G", {}, false}};
                  // The factor refers to case 0, G, which exists; one infinite value of its two is
                  // enough to refuse it.
                  m.combinations = {{"A", {{0, 1, inf}}}};
                },
                "/combinations/0/factors/G: not a finite number"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

// What holds a beam up: a foundation under one span, two springs, or one
// pin with a rotational spring.
TEST(CheckModel, AcceptsEveryWayOfHoldingTheBeam) {
  Model m = sound_beam();
  EXPECT_NO_THROW(check_model(m));
  // The settlement must go before the supports do, since it needs a support or a spring at its
  // node.
  m.loads.pop_back();
  m.supports.assign(3, Support{});
  // A foundation under one span is enough: the spans are joined with continuous deflection and
  // slope, so neither can move freely alone.
  m.spans[1].foundation = 1;
  EXPECT_NO_THROW(check_model(m));
  m.spans[1].foundation = 0;
  m.supports[0].spring = 1;
  m.supports[2].spring = 1;
  EXPECT_NO_THROW(check_model(m));
  m.supports[2].spring = 0;
  // The vertical spring is at node 1 and the rotational one at node 3. They need not share a node,
  // because restraints are counted over the whole beam.
  m.supports[2].rotational_spring = 1;
  EXPECT_NO_THROW(check_model(m));
}

// Lengths written in decimals add up in binary to a little less than the
// beam's length as written (0.7 + 0.2 + 0.1 = 0.9999999999999999): its
// end, given as that length, is the end, for the results and the influence
// lines alike.
TEST(CheckModel, TheEndGivenAsTheLengthsSumIsOnTheBeam) {
  Model m;
  m.spans = {{0.7, 1000, 0}, {0.2, 1000, 0}, {0.1, 1000, 0}};
  // Clamped at the first node and free at the rest: a cantilever of length 1.
  m.supports = {{true, true}, {}, {}, {}};
  m.loads = {{LoadType::node_point, 3, 2}};
  // The sum of the spans falls about 1.1e-16 short of 1, within the allowance of 3 spans * 2.2e-16
  // * the length = 6.7e-16.
  m.at = {1};
  const Results r = solve(m);
  ASSERT_EQ(r.at.size(), 1u);
  // The section is reported at the place asked for, not moved to the computed sum.
  EXPECT_EQ(r.at[0].x, 1);
  EXPECT_NEAR(r.at[0].w, 2.0 / 3 / 1000, 1e-15);  // the cantilever's tip, P L^3 / 3 EI
  EXPECT_NEAR(r.at[0].V_left, 2, 1e-12);
  // The shear steps from 2 to 0 at the tip, where the load of 2 acts and the beam ends.
  EXPECT_EQ(r.at[0].V_right, 0);
  const std::vector<InfluencePoint> line = influence_line(m, {Quantity::w, 1, 0});
  EXPECT_NEAR(line.back().value, 1.0 / 3 / 1000, 1e-15);  // its flexibility there, L^3 / 3 EI
  // About 1.2e-15 past the sum, beyond the allowance of 6.7e-16, so it is refused.
  m.at = {1 + 1e-15};
  EXPECT_THROW(check_model(m), ModelError);
}

// Springs too weak to count next to the beam's own stiffness pass the
// check of the supports, but the solution finds nothing that holds the beam.
TEST(CheckModel, SpringsTooWeakToHoldTheBeamMakeAMechanism) {
  Model m;
  m.spans = {{4, 1e4, 0}, {4, 1e4, 0}};
  // Both springs are greater than 0, so check_stable counts two vertical restraints and lets the
  // model through. Beside stiffness terms such as 12 EI / L^3 = 1875, however, 1e-200 vanishes in
  // rounding.
  m.supports = {{false, false, 1e-200, 0}, {}, {false, false, 1e-200, 0}};
  m.loads = {{LoadType::udl, 0, 1}};
  try {
    solve(m);
    FAIL() << "solved";
  } catch (const ModelError& e) {
    // Eliminating from the first node to the last, as solve_in_place does, an unheld beam shows no
    // bad pivot until the last block, index 2, which the message counts as node 3.
    EXPECT_STREQ(e.what(), "/supports: the beam is a mechanism: nothing stiff enough holds node 3");
  }
}

}  // namespace
}  // namespace engine
