// A print job as a PDF document: one page the size of the paper page for
// every printer page, text as text in a monospace font at the printer's
// pitch, bit images as images of one pixel a dot.
#pragma once

#include <string>

#include "tools/escp_render_job.h"

namespace travi::escp {

// The font of the text, from fonts-dejavu-core.
inline constexpr const char* TEXT_FONT = "DejaVu Sans Mono";

// The bytes of the PDF file.
std::string job_pdf(const PrintJob& job);

}  // namespace travi::escp
