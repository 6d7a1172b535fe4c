/*
 * Badges are bits 0 to 15 of badgeMask, badge k being bit k - 1. Awarding one sets its bit, shows
 * its name in a notification and plays the badge sound on the next effect channel.
 */
#include "scores/badges.h"

#include "audio/effects.h"
#include "display/assets.h"
#include "display/notifications.h"
#include "platform/audio.h"
#include "scores/scores.h"
#include "shell/settings.h"

int badgeCount = 16;
// Indexed by badge number, so entry 0 is never used.
std::array<std::string, 17> badgeNames{};

namespace {

constexpr int kMaxBadges = 16;
constexpr int kFirstEffectSlot = 20;
constexpr int kEndEffectSlots = 256;

bool ValidBadge(int k) { return k >= 1 && k <= kMaxBadges; }

// The badge sound takes the next effect channel, like any effect, at full
// effect volume, centred and at its recorded speed.
void PlayBadgeSound() {
    // The cursor cycles through slots 20 to 255, wrapping from 256 back to 20.
    if (++effectCursor >= kEndEffectSlots) effectCursor = kFirstEffectSlot;
    platform::Handle& channel = ChannelTable[static_cast<size_t>(effectCursor)];
    if (channel != 0 && platform::AudioIsPlaying(channel)) {
        platform::AudioStop(channel);
        platform::AudioFreeChannel(channel);
        channel = 0;
    }
    if (channel == 0) channel = platform::AudioNewChannel();
    if (channel == 0) return;
    platform::AudioCue(badgeSound, channel);
    // Sound 80 and Master 50 give 4000 / 100 / 100 = 0.4.
    platform::AudioSetVolume(channel, static_cast<float>(Settings[setting::Sound] * Settings[setting::Master]) /
                                          100.0f / 100.0f);
    platform::AudioSetPan(channel, 0);
    platform::AudioSetRate(channel, 1);
    platform::AudioResume(channel);
}

}  // namespace

int BadgeEarned(int32_t mask, int k) {
    if (!ValidBadge(k)) return 0;
    // A mask of 5 (binary 101) gives 1 for badges 1 and 3, and 0 for badge 2.
    return (static_cast<uint32_t>(mask) >> (k - 1)) & 1u;
}

void AwardBadge(int k) {
    // Badge numbers outside 1 to 16 have no bit, picture or name.
    if (!ValidBadge(k)) return;
    badgeMask = static_cast<int32_t>(static_cast<uint32_t>(badgeMask) | (1u << (k - 1)));
    AddNotification(badgeNames[static_cast<size_t>(k)] + " : Badge earned!", 1);
    PlayBadgeSound();
}

void ResetBadges() {
    badgeCount = kMaxBadges;
    badgeNames.fill("");
}
