#pragma once
// The working file VLX.VLX and the data files, one layout for both: the
// signature, the version and the carried fields of FlightData, numbers as
// 4-byte singles least significant byte first, texts as raw code page 437.

#include <cstdint>
#include <string>
#include <vector>

#include "model/file_bounds.h"
#include "model/flight_data.h"
#include "platform/files.h"

namespace vx {

// Which program writes: each forms the stored file name its own way.
enum class Writer { voli40, voli41, voli42 };

// The file name as the writer stores it, cut or padded to 30 characters.
std::string stored_file_name(const std::string& dataFileName, Writer writer);

// The bytes of the file for the present data.
std::vector<std::uint8_t> working_file_bytes(const FlightData& d, Writer writer);

// Writes the data into the file called `name`; an empty name becomes
// "VLX.VLX" in the caller's variable first. What the pilot saves lasts; the
// hand-over, rewritten at every change of program, asks only to be whole.
void write_working_file(FileSystem& files, const FlightData& d, std::string& name, Writer writer,
                        Durability durability = Durability::lasting);

// Whether a name (empty: VLX.VLX) stands for the working file, which every
// start and hand-over rewrites: no place for what the pilot saves.
bool names_working_file(const FileSystem& files, const std::string& name);

// Reads the file called `name` into the data. The whole file is checked
// before any field changes: not the system's or older than this version 55,
// a polar count that is not a whole number from 1 to 35 55, any field with a
// value the system never writes 55, shorter than its layout 62. Sets the
// five recompute flags. Read up to the longest layout (414 bytes): what a
// longer file holds past it is ignored.
void read_working_file(FileSystem& files, FlightData& d, const std::string& name);

// The same for the bytes of a file already read.
void read_working_bytes(const std::vector<std::uint8_t>& bytes, FlightData& d);

}  // namespace vx
