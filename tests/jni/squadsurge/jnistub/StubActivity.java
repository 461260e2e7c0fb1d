package squadsurge.jnistub;

/** Stand-in for the hosting android.app.Activity: hands out one vibrator service. */
public class StubActivity {
  private static int serviceLookups;
  private static String lastServiceName;
  private final Object vibrator;

  public StubActivity(Object vibrator) {
    this.vibrator = vibrator;
  }

  public Object getSystemService(String name) {
    ++serviceLookups;
    lastServiceName = name;
    return "vibrator".equals(name) ? vibrator : null;
  }

  /** How often getSystemService was called, on any activity. */
  public static int serviceLookups() {
    return serviceLookups;
  }

  /** The name the last getSystemService call asked for, or null. */
  public static String lastServiceName() {
    return lastServiceName;
  }

  /** An activity whose service lookup fails, as one being torn down may. */
  public static class Failing extends StubActivity {
    public Failing() {
      super(new RecordingVibrator());
    }

    @Override
    public Object getSystemService(String name) {
      super.getSystemService(name);
      throw new IllegalStateException("System services not available to Activities before onCreate()");
    }
  }
}
