package squadsurge.jnistub;

/** Player classes whose Android side is broken in one way each; the tests pick one by name. */
public final class BrokenPlayers {
  private BrokenPlayers() {}

  /** Has no currentActivity field. */
  public static class NoActivityField {
    public static StubActivity activity = new StubActivity(new RecordingVibrator());
  }

  /** The activity is not there yet. */
  public static class NullActivity {
    public static StubActivity currentActivity = null;
  }

  /** The activity's getSystemService throws. */
  public static class FailingActivity {
    public static StubActivity currentActivity = new StubActivity.Failing();
  }

  /** The activity has no vibrator service. */
  public static class NoVibrator {
    public static StubActivity currentActivity = new StubActivity(null);
  }

  /** The "vibrator" service is something without vibrate(long). */
  public static class WrongService {
    public static StubActivity currentActivity = new StubActivity("not a vibrator");
  }

  /** The vibrator refuses every request with an exception. */
  public static class RefusingVibrator {
    public static StubActivity currentActivity = new StubActivity(new RecordingVibrator.Refusing());
  }
}
