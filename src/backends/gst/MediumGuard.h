#pragma once

#include "PipelineEvents.h"
#include "Refusal.h"

#include <gst/gst.h>

#include <memory>
#include <optional>

namespace platform::gst {

// Keeps `playbin` to the file it was given, read by the one source made by the factory
// `ownSourceFactory` (the file source, or the MIDI feed's application source). A medium
// opened from a file may make GStreamer read that file and decode it, nothing else: a
// manifest or playlist saved under a sound's name would make it fetch URLs, a chain of
// nested tags would make it build one demultiplexer after another for as long as the file
// lasts. Every element the pipeline adds, at any depth, is looked at before it runs:
// - a source other than the medium's own, an element that follows references (adaptive
//   streaming, network demultiplexers), a stream typed as a manifest, playlist or other
//   reference file: Refusal::NotLocal;
// - more tag readers in a row or more elements than any real file needs: Refusal::TooDeep;
// - a stream typed as a still picture: Refusal::NoSound.
// The refusal goes to `events` and, as an error, onto the bus; the element it concerns lets
// no data pass from then on, so no request is ever made.
//
// The guard counts the elements `playbin` holds already (a pipeline kept from an earlier
// medium still holds its sinks) and watches the type finders among them too.
struct Guard;
std::shared_ptr<Guard> guardMedium(
    GstElement* playbin, std::shared_ptr<PipelineEvents> events, const char* ownSourceFactory);

// Takes `guard` off `playbin` and every element it watches, once the pipeline stands at
// READY or below: a pipeline kept for the next medium carries nothing of this one's guard,
// whose refusals would reach the next medium's bus. Doing it again does nothing.
void unguardMedium(GstElement* playbin, const std::shared_ptr<Guard>& guard);

// What the guard does with a stream that a type finder names `typeName`: a manifest,
// playlist or other reference file is Refusal::NotLocal, a still picture Refusal::NoSound;
// anything else passes.
std::optional<Refusal> refusalOfType(const char* typeName);

// Whether elements of `factory` follow references (adaptive streaming, network
// demultiplexers), which the guard refuses once they are made.
bool followsReferences(GstElementFactory* factory);

} // namespace platform::gst
