// Synth_Render: turns a Synth_Patch into 16-bit mono samples at 44.1 kHz.
//
//   std::vector<std::int16_t> samples = g_Render_Synth_Patch(patch);
//
// Rendering is deterministic (the noise comes from the patch's seed), so the
// same source always gives the same file. The mix is clamped to full scale,
// and the last millisecond fades to silence so a sound cut short by its
// duration never ends in a click.
#pragma once

#include <cstdint>
#include <vector>

#include "Synth_Patch.h"

std::vector<std::int16_t> g_Render_Synth_Patch(const Synth_Patch& patch);
