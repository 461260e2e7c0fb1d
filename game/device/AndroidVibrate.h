#pragma once

#include <cstdint>

#include "engine/platform/AndroidBridge.h"

// Asks the Android vibrator service for pulses. The three references are fetched at the first
// vibration of the process (on the calling thread) as global references, and kept for good; if
// any of them cannot be had, that is logged once and every vibration does nothing.
class AndroidVibrate {
 public:
  // The engine's Android-side player class, through which the hosting activity is found.
  static jclass s_enginePlayer;
  // The Android activity that hosts the game.
  static jobject s_currentActivity;
  // The system vibrator service, from the activity's getSystemService("vibrator").
  static jobject s_vibrator;

  // Asks the vibrator to vibrate once for `_milliseconds`; returns at once, the pulse runs on the
  // device. A Java exception from the call is logged and cleared.
  static void Vibrate(std::int64_t _milliseconds);
  // Makes PhoneVibrate send its pulses here when the process has a Java VM.
  static void InstallAsPhoneVibrator();

 private:
  // Class initialisation: fetches the references; false, logged, when vibration cannot work.
  static bool Initialize();
  // Fetches the three references and the vibrate method; false (logged) when one is missing.
  static bool FetchReferences();
  // Runs Initialize once per process and returns its result.
  static bool IsReady();
};
