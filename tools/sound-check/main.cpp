// Synthesises every clip of the game and the loudest mixes it makes, writes them as WAV files,
// and prints a table of length, peak, RMS, clipped samples and loudness. Fails (exit 1) when a
// mix the game plays clips. With --sonograms it also draws each clip's sonogram as PNG
// (--only limits them to the clips named).
//
//   bubble-ark-sound-check [--out DIR] [--sonograms DIR] [--only a,b,...]
#include "platform/display.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "scenes/sound/sound_check.h"
#include "scenes/sound/sound_library.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Formats with a fixed number of decimals, so 2.345 with decimals 2 is written with two digits
// after the point. A text too long for buf is cut off by snprintf instead of overrunning it.
std::string Fixed(float v, int decimals = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

// Fills the seven columns the clip table and the mix table share, so their order must match both
// header lines in main. The row ends with a closing bar and no newline, which lets main append the
// three extra mix columns.
std::string Row(const std::string& name, const ark_sound::Measure& m) {
    return "| " + name + " | " + Fixed(m.seconds, 2) + " | " + Fixed(m.peakDb) + " | " +
           Fixed(m.rmsDb) + " | " + std::to_string(m.clipped) + " | " + Fixed(m.lufs) + " | " +
           Fixed(m.highPassLossDb) + " |";
}

// ---- sonogram ------------------------------------------------------------------------------

void Fft(std::vector<std::complex<float>>& a) {
    // Transforms in place by the radix-2 method, so the length must be a power of two; Sonogram
    // passes 1024 or 2048.
    const size_t n = a.size();
    // Puts the input in bit-reversed order. j counts like i but carries from the top bit
    // downwards: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j handles each
    // pair once; a second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 points into one of len points, until a
    // single transform covers the whole array.
    for (size_t len = 2; len <= n; len <<= 1) {
        const float angle = -6.2831853f / float(len);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            // The twiddle factor restarts at 1 for each block, so rounding from the repeated
            // multiplication by step builds up only within one block.
            std::complex<float> w(1);
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                // Both inputs are copied first because the next two lines overwrite them.
                const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

/// Dark blue for silence through red to pale yellow for full scale.
uint32_t Heat(float t) {
    // The later conversion to uint8_t needs values in range, and levels under -90 dB arrive here
    // as negative numbers.
    t = std::clamp(t, 0.0f, 1.0f);
    // Red starts at t = 0.2 and green at about 0.53. Blue fades out by 0.8, where its second term
    // starts to bring it back, so t = 1 has full red and green with about 0.8 blue: pale yellow.
    const float r = std::clamp(3.0f * t - 0.6f, 0.0f, 1.0f);
    const float g = std::clamp(3.0f * t - 1.6f, 0.0f, 1.0f);
    const float b = std::clamp(t < 0.4f ? 0.25f + 1.5f * t : 1.6f - 2.0f * t, 0.0f, 1.0f) +
                    std::clamp(4.0f * t - 3.2f, 0.0f, 0.8f);
    return ark::PackRgba(uint8_t(r * 255), uint8_t(g * 255), uint8_t(std::min(b, 1.0f) * 255), 255);
}

/// Time runs left to right; frequency bottom to top on a log scale from 40 Hz to 16 kHz, with
/// grey lines at 100 Hz, 300 Hz, 1 kHz, 3 kHz and 10 kHz; colour spans -90 to 0 dBFS.
ark::Image Sonogram(const ark::SoundClip& clip) {
    // A long window resolves the music's low notes; a short one keeps a click's few
    // milliseconds apart.
    const size_t kWindow = clip.seconds() > 2 ? 2048 : 1024;
    constexpr int kHeight = 300;
    constexpr float kLow = 40, kHigh = 16000;
    const size_t n = clip.samples.size();
    // About 600 columns for a short clip and 1200 for the music.
    const size_t hop = std::max<size_t>(16, n / (n > 10 * size_t(clip.sampleRate) ? 1200 : 600));
    // Rounds up so the tail of the clip gets a column, and an empty clip still makes an image one
    // pixel wide.
    const int width = std::max(1, int((n + hop - 1) / hop));
    ark::Image image(width, kHeight, ark::PackRgba(0, 0, 0, 255));
    std::vector<float> window(kWindow);
    float windowSum = 0;
    for (size_t i = 0; i < kWindow; ++i) {
        // A Hann window fades the frame to zero at both ends, so cutting it out of the clip does
        // not smear a tone over many bins. Its sum is kept to undo the loss of level further down.
        window[i] = 0.5f - 0.5f * std::cos(6.2831853f * float(i) / float(kWindow - 1));
        windowSum += window[i];
    }
    std::vector<std::complex<float>> frame(kWindow);
    std::vector<float> magnitudeDb(kWindow / 2);
    const float binHz = float(clip.sampleRate) / kWindow;
    for (int x = 0; x < width; ++x) {
        const long centre = long(size_t(x) * hop);
        for (size_t i = 0; i < kWindow; ++i) {
            // Signed arithmetic matters here: the window is centred on its column, so the first
            // columns reach before sample 0. Positions outside the clip count as silence.
            const long at = centre - long(kWindow / 2) + long(i);
            const float s = at >= 0 && size_t(at) < n ? clip.samples[size_t(at)] / 32768.0f : 0;
            frame[i] = s * window[i];
        }
        Fft(frame);
        for (size_t k = 0; k < kWindow / 2; ++k) {
            // A real signal splits each tone between a positive and a negative frequency and only
            // the lower half is kept, hence the factor 2. Dividing by the window's sum then puts a
            // full-scale sine at about 0 dB.
            const float amp = 2.0f * std::abs(frame[k]) / windowSum;
            // The floor of -120 dB avoids taking the logarithm of zero.
            magnitudeDb[k] = amp > 1e-6f ? 20.0f * std::log10(amp) : -120.0f;
        }
        for (int y = 0; y < kHeight; ++y) {
            // Row 0 is the top of the image, so u is 1 there (16 kHz) and 0 in the bottom row (40
            // Hz).
            const float u = float(kHeight - 1 - y) / float(kHeight - 1);
            const float hz = kLow * std::pow(kHigh / kLow, u);
            const float next = kLow * std::pow(kHigh / kLow, u + 1.0f / kHeight);
            // The loudest bin a row covers, so the fine high rows do not lose narrow lines.
            size_t from = size_t(hz / binHz), to = std::max(from, size_t(next / binHz));
            // Only bins below half the sample rate exist. When a low-rate clip puts a whole row
            // above them, from ends up past to, the loop does not run and the row keeps the silent
            // -120.
            to = std::min(to, kWindow / 2 - 1);
            float db = -120;
            for (size_t k = from; k <= to; ++k) db = std::max(db, magnitudeDb[k]);
            // Maps -90 dB to 0 and 0 dB to 1, so -45 dB lands at 0.5.
            image.Set(x, y, Heat((db + 90.0f) / 90.0f));
        }
    }
    // Inverts the row formula above: 100 Hz lies about 0.153 of the way up the log scale, which is
    // 45 rows from the bottom, y = 254. Drawing every fourth pixel leaves the sonogram visible
    // under the line.
    for (float hz : {100.0f, 300.0f, 1000.0f, 3000.0f, 10000.0f}) {
        const int y =
            kHeight - 1 - int(std::log(hz / kLow) / std::log(kHigh / kLow) * (kHeight - 1));
        for (int x = 0; x < width; x += 4) image.Set(x, y, ark::PackRgba(160, 160, 160, 255));
    }
    return image;
}

// Empty items are dropped, so "a,,b" gives a and b. An empty list gives no names, which main takes
// as no limit.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out = "build/sound-check";
    fs::path sonograms;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last without its value matches no branch and ends in the usage
        // message with exit code 2, just like an unknown argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--sonograms" && hasValue) {
            sonograms = argv[++i];
        } else if (arg == "--only" && hasValue) {
            only = Split(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: bubble-ark-sound-check [--out DIR] [--sonograms DIR] "
                         "[--only clip,clip]\n");
            return 2;
        }
    }
    std::error_code error;
    fs::create_directories(out / "clips", error);
    fs::create_directories(out / "mixes", error);
    if (error) {
        std::fprintf(stderr, "sound-check: cannot make %s: %s\n", out.c_str(),
                     error.message().c_str());
        return 2;
    }

    // The clips are built once and shared by the table, the mixes and the sonograms. Looking them
    // up with at() throws if Names() lists a clip that BuildAll() did not make.
    const std::map<std::string, ark::SoundClip> clips = ark_sound::BuildAll();
    std::ostringstream table;
    table << "| clip | s | peak dBFS | RMS dBFS | clipped | LUFS | 300 Hz HP loss dB |\n"
          << "|---|---|---|---|---|---|---|\n";
    for (const std::string& name : ark_sound::Names()) {
        const ark::SoundClip& clip = clips.at(name);
        ark::SaveWav(clip, (out / "clips" / (name + ".wav")).string());
        table << Row(name, ark_sound::Analyse(clip)) << "\n";
    }
    table << "\n| mix | s | peak dBFS | RMS dBFS | clipped | LUFS | 300 Hz HP loss dB | started "
             "| plain sum: clipped ms | what |\n"
          << "|---|---|---|---|---|---|---|---|---|---|\n";
    int failures = 0;
    float worstPeak = -120;
    // Each mix is rendered twice. Only the game's own path counts towards failures and the worst
    // peak; the plain sum is there for comparison and may clip freely.
    for (const ark_sound::GameMix& mix : ark_sound::GameMixes()) {
        const ark::SoundClip game = ark_sound::RenderMix(mix, clips, ark_sound::MixPath::Game);
        const ark::SoundClip plain = ark_sound::RenderMix(mix, clips, ark_sound::MixPath::PlainSum);
        ark::SaveWav(game, (out / "mixes" / (mix.name + ".wav")).string());
        ark::SaveWav(plain, (out / "mixes" / (mix.name + "_plain_sum.wav")).string());
        const ark_sound::Measure m = ark_sound::Analyse(game);
        const ark_sound::Measure p = ark_sound::Analyse(plain);
        worstPeak = std::max(worstPeak, m.peakDb);
        if (m.clipped > 0) ++failures;
        table << Row(mix.name, m) << " " << ark_sound::StartedVoices(mix) << "/"
              << mix.events.size() << " | " << Fixed(1000.0f * float(p.clipped) / 44100.0f) << " | "
              << mix.what << " |\n";
    }
    // The temporary stream closes at the end of this statement, so the file is flushed before the
    // run goes on.
    std::ofstream(out / "table.md") << table.str();
    std::fputs(table.str().c_str(), stdout);

    if (!sonograms.empty()) {
        fs::create_directories(sonograms, error);
        for (const std::string& name : ark_sound::Names()) {
            // The filter applies to the pictures alone; the table and the WAV files cover every
            // clip whatever it says.
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
            const fs::path path = sonograms / ("sonogram_" + name + ".png");
            if (!ark::Display::SavePicture(Sonogram(clips.at(name)), path)) {
                std::fprintf(stderr, "sound-check: cannot write %s\n", path.c_str());
                return 2;
            }
        }
    }

    const size_t mixes = ark_sound::GameMixes().size();
    // Judged last, so a run that fails on clipping has already been through the table, the WAV
    // files and any sonograms. Exit code 1 means clipping, 2 a bad command line or an output
    // error.
    if (failures > 0) {
        std::printf("\nsound-check: FAILED: %d of %zu mixes clip (worst peak %s dBFS); see %s\n",
                    failures, mixes, Fixed(worstPeak).c_str(), (out / "table.md").c_str());
        return 1;
    }
    std::printf("\nsound-check: ok: %zu clips, %zu mixes, none clips (worst peak %s dBFS)\n",
                clips.size(), mixes, Fixed(worstPeak).c_str());
    return 0;
}
