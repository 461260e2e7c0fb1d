package squadsurge.jnistub;

/** Stand-in for the engine's Android-side player class, holding the hosting activity. */
public class GamePlayer {
  public static StubActivity currentActivity = new StubActivity(new RecordingVibrator());
}
