#pragma once
// Every writer of what the host holds: the state as JSON and the log (JsonDump.h), a document
// as SVG (SvgWriter.h) and the annotator's drawing as SVG (PreviewWriter.h).

#include "hostsim/JsonDump.h"
#include "hostsim/PreviewWriter.h"
#include "hostsim/SvgWriter.h"
