// Menu sounds: the worker starts on the first request, plays what was
// asked for and stops within its bound; the user-interface thread never
// waits for a sound.
#include "UiHarness.h"
#include "cmdbars/bars/SoundPlayer.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

std::atomic<int> g_played[3];

void Record(int kind)
{
    if (kind >= 0 && kind < 3)
        ++g_played[kind];
}

struct RecordingPlayer {
    RecordingPlayer() : previous(CTKPSoundPlayer::SetPlayFunction(Record))
    {
        for (auto& count : g_played)
            count = 0;
    }
    ~RecordingPlayer()
    {
        player.Stop();
        CTKPSoundPlayer::SetPlayFunction(previous);
    }
    CTKPSoundPlayer player;
    CTKPSoundPlayer::PlayFunction previous;
};

TEST(SoundPlayer, RequestsStartTheWorkerWhichPlaysThem)
{
    RecordingPlayer recording;
    CTKPSoundPlayer& player = recording.player;
    EXPECT_FALSE(player.IsRunning());
    player.PlaySystemSound(CTKPSoundPlayer::Popup);
    EXPECT_TRUE(player.IsRunning());
    EXPECT_TRUE(uitest::PumpUntil([] { return g_played[CTKPSoundPlayer::Popup] == 1; }, 5000));
    player.PlaySystemSound(CTKPSoundPlayer::Command);
    EXPECT_TRUE(uitest::PumpUntil([] { return g_played[CTKPSoundPlayer::Command] == 1; }, 5000));
    EXPECT_TRUE(uitest::PumpUntil([&] { return player.request == CTKPSoundPlayer::None; }, 5000));

    player.Stop();
    EXPECT_FALSE(player.IsRunning());
    // The next request starts a new worker.
    player.PlaySystemSound(CTKPSoundPlayer::Command);
    EXPECT_TRUE(player.IsRunning());
    EXPECT_TRUE(uitest::PumpUntil([] { return g_played[CTKPSoundPlayer::Command] == 2; }, 5000));
}

TEST(SoundPlayer, DisabledPlayerStartsNothing)
{
    RecordingPlayer recording;
    recording.player.enabled = FALSE;
    recording.player.PlaySystemSound(CTKPSoundPlayer::Command);
    EXPECT_FALSE(recording.player.IsRunning());
    EXPECT_EQ(recording.player.request, CTKPSoundPlayer::None);
}

// A sound that takes long does not keep Stop waiting past its bound, and a
// stop that came while it played is not lost.
void SlowPlay(int kind)
{
    Record(kind);
    ::Sleep(300);
}

TEST(SoundPlayer, StopDuringALongSoundIsKept)
{
    RecordingPlayer recording;
    CTKPSoundPlayer::SetPlayFunction(SlowPlay);
    CTKPSoundPlayer& player = recording.player;
    player.PlaySystemSound(CTKPSoundPlayer::Popup);
    ASSERT_TRUE(uitest::PumpUntil([] { return g_played[CTKPSoundPlayer::Popup] == 1; }, 5000));
    player.Stop();  // returns after at most 100 ms although the sound goes on
    EXPECT_FALSE(player.IsRunning());
    // The worker sees the stop once the sound is over and ends.
    EXPECT_TRUE(uitest::PumpUntil([] { return CTKPSoundPlayer::RunningWorkers() == 0; }, 5000));
    EXPECT_EQ(player.request, CTKPSoundPlayer::StopRequest);
}

// A sound that plays until the test lets it end.
HANDLE g_release = nullptr;
void HeldPlay(int kind)
{
    Record(kind);
    ::WaitForSingleObject(g_release, uitest::ScaledWait(10000));
}

TEST(SoundPlayer, ARequestMadeWhileASoundPlaysIsLost)
{
    RecordingPlayer recording;
    g_release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CTKPSoundPlayer::SetPlayFunction(HeldPlay);
    CTKPSoundPlayer& player = recording.player;
    player.PlaySystemSound(CTKPSoundPlayer::Popup);
    ASSERT_TRUE(uitest::PumpUntil([] { return g_played[CTKPSoundPlayer::Popup] == 1; }, 5000));
    player.PlaySystemSound(CTKPSoundPlayer::Command);  // while the popup sound plays
    ::SetEvent(g_release);
    // The worker clears the request when the sound is over; the command is
    // never played.
    EXPECT_TRUE(uitest::PumpUntil([&] { return player.request == CTKPSoundPlayer::None; }, 5000));
    EXPECT_EQ(g_played[CTKPSoundPlayer::Command], 0);
    player.Stop();
    ::CloseHandle(g_release);
    g_release = nullptr;
}

TEST(SoundPlayer, AWorkerStoppedDuringALongSoundEndsEvenWhenANewOneStarted)
{
    RecordingPlayer recording;
    CTKPSoundPlayer::SetPlayFunction(SlowPlay);
    CTKPSoundPlayer& player = recording.player;
    player.PlaySystemSound(CTKPSoundPlayer::Popup);
    ASSERT_TRUE(uitest::PumpUntil([] { return g_played[CTKPSoundPlayer::Popup] == 1; }, 5000));
    player.Stop();  // the old worker is still playing
    player.PlaySystemSound(CTKPSoundPlayer::Command);  // a new worker, the request reset
    ASSERT_TRUE(player.IsRunning());
    // Once the long sound is over only the new worker is left, and it alone
    // played the request.
    ASSERT_TRUE(uitest::PumpUntil([] { return g_played[CTKPSoundPlayer::Command] >= 1; }, 5000));
    EXPECT_TRUE(uitest::PumpUntil([] { return CTKPSoundPlayer::RunningWorkers() == 1; }, 5000));
    EXPECT_EQ(g_played[CTKPSoundPlayer::Command], 1);
    player.Stop();
    EXPECT_TRUE(uitest::PumpUntil([] { return CTKPSoundPlayer::RunningWorkers() == 0; }, 5000));
}

}  // namespace
