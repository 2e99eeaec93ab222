#pragma once

namespace RVL {

class PPovStream;
class TRVLExporterOptions;

// Puts the exporter's layout settings onto a script writer right after it is made: block indent,
// the two brace-comment switches and the temporary identifier stem. The other exporter sets are
// read by their users directly.
void RVLAssign(const TRVLExporterOptions &Source, PPovStream &Destination);

} // namespace RVL
