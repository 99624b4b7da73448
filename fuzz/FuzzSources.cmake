# The sources of each fuzz target, for the clang build here and the replay in tests/fuzz.
set(FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(FUZZ_SRC ${CMAKE_CURRENT_LIST_DIR}/../src)

# The MIDI and RIFF MIDI checks, with a model of the parser that reads what they let through.
set(FUZZ_MIDI_CONTAINER_SOURCES
  ${FUZZ_DIR}/MidiContainerFuzzer.cpp ${FUZZ_DIR}/MidiParserModel.h ${FUZZ_DIR}/MidiParserModel.cpp
  ${FUZZ_SRC}/backends/gst/MidiContainer.cpp ${FUZZ_SRC}/backends/gst/MidiFeed.cpp)

# The engine protocol on both sides: the engine reading requests, the player reading answers.
set(FUZZ_ENGINE_PROTOCOL_SOURCES
  ${FUZZ_DIR}/EngineProtocolFuzzer.cpp
  ${FUZZ_SRC}/backends/engine/EngineProtocol.cpp ${FUZZ_SRC}/backends/engine/EngineAnswer.cpp
  ${FUZZ_SRC}/backends/engine/EngineServer.cpp)

# The length scan of any file, with the media guard that keeps its parsers to the file.
set(FUZZ_MEDIUM_GUARD_SOURCES
  ${FUZZ_DIR}/MediumGuardFuzzer.cpp
  ${FUZZ_SRC}/backends/gst/LengthScan.cpp ${FUZZ_SRC}/backends/gst/JobThread.cpp
  ${FUZZ_SRC}/backends/gst/MediumGuard.cpp ${FUZZ_SRC}/backends/gst/PipelineEvents.cpp
  ${FUZZ_SRC}/backends/gst/MediaErrorText.cpp)
